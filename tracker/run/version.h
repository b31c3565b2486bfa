// The version text of every program of the suite: banners, Via, tear and
// origin lines, and the ~V macro.
#ifndef VORELIN_TRACKER_RUN_VERSION_H
#define VORELIN_TRACKER_RUN_VERSION_H

inline constexpr char kVersionText[] = "3.10.Beta1/Win32";

#endif

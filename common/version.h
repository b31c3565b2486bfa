// The version text of every program of the suite: banners, Via, tear and
// origin lines, and the ~V macro.
#ifndef VORELIN_COMMON_VERSION_H
#define VORELIN_COMMON_VERSION_H

inline constexpr char kVersionText[] = "3.10.Beta1/Win32";

#endif

// Start-up of a tracker run: takes the busy flag, then reads vorelin.cfg and
// the index, AKA, script and domain lists into the run's Config, or ends the
// run with the exit code of the failure.
#ifndef VORELIN_TRACKER_RUN_LOAD_CONFIGURATION_H
#define VORELIN_TRACKER_RUN_LOAD_CONFIGURATION_H

#include "tracker/run/tracker.h"

inline constexpr char kConfigFile[] = "vorelin.cfg";
inline constexpr char kAkaFile[] = "vorelin.aka";
inline constexpr char kScriptListFile[] = "vorelin.msk";
inline constexpr char kDomainFile[] = "vorelin.dmn";

void load_configuration(Tracker& tracker);

#endif

// Start-up of a tracker run: takes the busy flag, then reads vorelin.cfg and
// the index, AKA, script and domain lists into the run's Config, or ends the
// run with the exit code of the failure.
#ifndef VORELIN_TRACKER_RUN_LOAD_CONFIGURATION_H
#define VORELIN_TRACKER_RUN_LOAD_CONFIGURATION_H

#include "tracker/state/tracker.h"

void load_configuration(Tracker& tracker);

#endif

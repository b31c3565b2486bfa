// The exit codes of vorelinn, KOBLEX and ZEMBRAL, named once; cron and the
// sysop's scripts read them, so a code keeps its number for ever. Each list
// is held against the documented table of its program by a test.
#ifndef VORELIN_COMMON_EXIT_CODES_H
#define VORELIN_COMMON_EXIT_CODES_H

#include "common/fatal_exit.h"

enum TrackerExit : int {
    kTrackerDone = 0,  // also "Nothing to do", /H and "Vorelin is busy"
    kTrackerNoConfiguration = 1,
    kTrackerOutOfMemory = 2,
    kTrackerBadCommandLine = 3,
    kTrackerBadFormatOrIndex = 4,  // format version, or an empty or corrupt vorelin.ndx
    kTrackerScriptNotOpened = 5,
    kTrackerDomainsNotOpened = 6,
    kTrackerLogNotOpened = 7,
    kTrackerAkasOutOfMemory = 8,
    kTrackerBusyFlagNotCreated = 9,
    kTrackerStopped = kStoppedBySignal,
};

inline constexpr TrackerExit kTrackerExits[] = {
    kTrackerDone,
    kTrackerNoConfiguration,
    kTrackerOutOfMemory,
    kTrackerBadCommandLine,
    kTrackerBadFormatOrIndex,
    kTrackerScriptNotOpened,
    kTrackerDomainsNotOpened,
    kTrackerLogNotOpened,
    kTrackerAkasOutOfMemory,
    kTrackerBusyFlagNotCreated,
    kTrackerStopped,
};

enum CompilerExit : int {
    kCompilerDone = 0,    // also /H and "Vorelin is busy"
    kCompilerFailed = 1,  // koblex.ctl, a nodelist or vorelin.ndx; the old index is kept
    kCompilerBadArgument = 3,
    kCompilerStopped = kStoppedBySignal,
};

inline constexpr CompilerExit kCompilerExits[] = {kCompilerDone, kCompilerFailed,
                                                  kCompilerBadArgument, kCompilerStopped};

enum AddToolExit : int {
    kAddToolDone = 0,
    kAddToolIndexFailed = 1,  // vorelin.ndx cannot be opened or written
    kAddToolBadAddress = 3,
};

inline constexpr AddToolExit kAddToolExits[] = {kAddToolDone, kAddToolIndexFailed,
                                                kAddToolBadAddress};

#endif

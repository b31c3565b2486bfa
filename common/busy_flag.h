// vorelin.bsy: the flag that keeps two programs of the suite from working
// in one node directory at the same time. The tracker and KOBLEX take it at
// start and remove it when they end.
#ifndef VORELIN_COMMON_BUSY_FLAG_H
#define VORELIN_COMMON_BUSY_FLAG_H

#include "platform/file_system.h"

inline constexpr char kBusyFlagFile[] = "vorelin.bsy";

enum class BusyFlagResult {
    taken,        // this run now holds the flag
    busy,         // another run holds it: leave it alone
    not_created,  // it could not be created for another reason
};

// Creates the flag in one step that fails when it exists, so of two runs
// started together only one gets it.
BusyFlagResult take_busy_flag(platform::FileSystem& fs);

// Removes the flag; a missing flag is no error.
void release_busy_flag(platform::FileSystem& fs);

#endif

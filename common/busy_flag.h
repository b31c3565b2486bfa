// vorelin.bsy: the flag that keeps two programs of the suite from working
// in one node directory at the same time. The tracker and KOBLEX take it at
// start and remove it when they end. A run writes its process id and host
// into it, so that the flag of a run that was killed can be told from the
// flag of one that works.
#ifndef VORELIN_COMMON_BUSY_FLAG_H
#define VORELIN_COMMON_BUSY_FLAG_H

#include <string>

#include "platform/console.h"
#include "platform/file_system.h"

inline constexpr char kBusyFlagFile[] = "vorelin.bsy";

enum class BusyFlagResult {
    taken,        // this run now holds the flag
    busy,         // another run holds it: leave it alone
    not_created,  // it could not be created for another reason
};

// "<process id> <host>": what this run writes into its flag.
std::string own_busy_flag_text();

// True for a flag written by a process of this host that no longer runs.
// An empty flag, or one in any other form, is never stale.
bool busy_flag_is_stale(const std::string& text);

// Creates the flag in one step that fails when it exists, so of two runs
// started together only one gets it. A stale flag is said so on `console`,
// removed, and the flag taken.
BusyFlagResult take_busy_flag(platform::FileSystem& fs, platform::Console& console);

// Removes the flag; a missing flag is no error.
void release_busy_flag(platform::FileSystem& fs);

#endif

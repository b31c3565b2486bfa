// vorelin.bsy: the flag that keeps two programs of the suite from working
// in one node directory at the same time. The tracker and KOBLEX take it at
// start and remove it when they end, and hold it open with an advisory lock
// all the while: a flag that no process holds locked was left by a run that
// ended without removing it (killed, a lost machine), whatever it holds. A
// run still writes its process id and host into it, for the sysop to read.
#ifndef VORELIN_COMMON_BUSY_FLAG_H
#define VORELIN_COMMON_BUSY_FLAG_H

#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/file_system.h"

inline constexpr char kBusyFlagFile[] = "vorelin.bsy";

enum class BusyFlagResult {
    taken,        // this run now holds the flag
    busy,         // another run holds it: leave it alone
    not_created,  // it could not be created or locked for another reason
    not_a_file,   // a directory, a link or a FIFO stands at its name
};

struct BusyFlag {
    BusyFlagResult result = BusyFlagResult::not_created;
    // Open and locked while the run holds the flag: the run keeps it until
    // it has removed the flag's name.
    std::unique_ptr<platform::File> held;
    // Why the flag could not be taken, for not_created and not_a_file:
    // "vorelin.bsy is a directory, not a busy flag; remove it ...".
    std::string problem;
};

// "<process id> <host>": what this run writes into its flag.
std::string own_busy_flag_text();

// Creates the flag in one step that fails when it exists and locks it. A
// flag that exists and that no process holds locked is stale: it is said so
// on `console`, removed and taken. A flag that is not a regular file is
// never opened through (a link), waited on (a FIFO) or removed.
BusyFlag take_busy_flag(platform::FileSystem& fs, platform::Console& console);

// Removes the flag; a missing flag is no error.
void release_busy_flag(platform::FileSystem& fs);

#endif

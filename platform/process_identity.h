// Who this process is, and whether another one still runs on this host:
// what a busy flag records and what tells a flag left by a killed run from
// the flag of a working one.
#ifndef VORELIN_PLATFORM_PROCESS_IDENTITY_H
#define VORELIN_PLATFORM_PROCESS_IDENTITY_H

#include <ctime>
#include <optional>
#include <string>

namespace platform {

long current_process_id();
std::string host_name();

// False only when no process with this id runs on this host; a process of
// another user counts as running.
bool process_exists(long process_id);

// When the process with this id started, in seconds since the epoch (to
// the second the system boot time is known to); nothing when no such
// process runs or the system does not say. A process that started after a
// flag was written cannot be the one that wrote it: after a reboot the ids
// of dead runs belong to others.
std::optional<std::time_t> process_start_time(long process_id);

}  // namespace platform

#endif

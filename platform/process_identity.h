// Who this process is, and whether another one still runs on this host:
// what a busy flag records and what tells a flag left by a killed run from
// the flag of a working one.
#ifndef VORELIN_PLATFORM_PROCESS_IDENTITY_H
#define VORELIN_PLATFORM_PROCESS_IDENTITY_H

#include <string>

namespace platform {

long current_process_id();
std::string host_name();

// False only when no process with this id runs on this host; a process of
// another user counts as running.
bool process_exists(long process_id);

}  // namespace platform

#endif

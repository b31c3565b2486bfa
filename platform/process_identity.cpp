/*
 * Wraps the POSIX process and host calls so that callers handle only plain longs and strings.
 */
#include "platform/process_identity.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

long current_process_id() {
    return static_cast<long>(getpid());
}

std::string host_name() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return std::string();
    return name;
}

bool process_exists(long process_id) {
    // kill() takes zero and negative ids for process groups, and an id too wide for pid_t would be
    // cut to a different one.
    if (process_id <= 0 || static_cast<long>(static_cast<pid_t>(process_id)) != process_id)
        return false;
    // Signal 0 delivers nothing and only checks; EPERM still means the process is there.
    return kill(static_cast<pid_t>(process_id), 0) == 0 || errno != ESRCH;
}

}  // namespace platform

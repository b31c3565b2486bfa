/*
 * Asks the system afresh on each call; an unlimited soft limit also answers 1024.
 */
#include "platform/open_file_limit.h"

#include <sys/resource.h>

namespace platform {

size_t open_file_limit() {
    struct rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 1024;
    return static_cast<size_t>(limit.rlim_cur);
}

}  // namespace platform

// How many files this process may have open at once, for code that keeps
// files open between uses and must leave room for everything else.
#ifndef VORELIN_PLATFORM_OPEN_FILE_LIMIT_H
#define VORELIN_PLATFORM_OPEN_FILE_LIMIT_H

#include <cstddef>

namespace platform {

// The soft limit of open descriptors (RLIMIT_NOFILE); 1024, the usual
// one, when the system does not tell.
size_t open_file_limit();

}  // namespace platform

#endif

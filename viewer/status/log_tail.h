// The last error lines of the tracker's log: those at level '!'. Only the
// end of the log is read, so a log that grew large costs no more than a
// small one.
#ifndef VORELIN_VIEWER_STATUS_LOG_TAIL_H
#define VORELIN_VIEWER_STATUS_LOG_TAIL_H

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace status {

// How much of the end of the log is read.
inline constexpr size_t kLogTailBytes = 256 * 1024;

// At most `count` lines, the oldest first, without their line ends;
// nothing, with `problem` set, when the log cannot be read.
std::optional<std::vector<std::string>> last_error_lines(platform::FileSystem& fs,
                                                         const std::string& path, size_t count,
                                                         std::string& problem);

}  // namespace status

#endif

// Names of files that someone else may have planted (a message, a packet, a
// JAM base, lastread) are opened only as regular files, never through a
// final symbolic link. When such an open fails, this says what stands at
// the name, so that the refusal can be logged in plain words.
#ifndef VORELIN_PLATFORM_REGULAR_FILE_H
#define VORELIN_PLATFORM_REGULAR_FILE_H

#include <optional>
#include <string>

#include "platform/file_status.h"
#include "platform/file_system.h"

namespace platform {

// "a directory", "a symbolic link" or "not a regular file" for an entry that
// is not a regular file; nothing for a regular file or a missing name.
std::optional<std::string> why_not_regular(FileSystem& fs, const std::string& path);

// The same for an entry already looked at with link_status().
std::optional<std::string> why_not_regular(const FileInfo& entry);

// ": a symbolic link" or ": not a regular file" (a FIFO, a device) after an
// open of `path` for a regular file only has failed because of what stands
// there; empty for any other failure, a directory included.
std::string refusal(FileSystem& fs, const std::string& path);

// For the status of such an open that failed: the refusal, or else ": "
// and the system's reason for the failure ("No such file or directory").
std::string refusal_or_reason(FileSystem& fs, const FileStatus& failed_open);

}  // namespace platform

#endif

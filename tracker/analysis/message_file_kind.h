// What the scan mask found may be no stored message at all: an empty or
// stray text file, a directory, a FIFO, a device, a symbolic link. Such an
// entry is left alone, never taken for mail, bounced or erased, and never
// opened in a way that could wait forever.
//
// The open itself refuses whatever is not a regular file, so the entry is
// looked at only when the open failed: a message costs no extra look.
#ifndef VORELIN_TRACKER_ANALYSIS_MESSAGE_FILE_KIND_H
#define VORELIN_TRACKER_ANALYSIS_MESSAGE_FILE_KIND_H

#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_system.h"

// After an open failed: why the entry at `path` is not a stored message ("a
// directory", ...); nothing when it may be one, or when it cannot be looked
// at (the open's failure then says so).
std::optional<std::string> why_not_a_stored_message(platform::FileSystem& fs,
                                                    const std::string& path);

// Why a regular file of `size` bytes is not a stored message; nothing when
// it may be one.
std::optional<std::string> why_not_a_stored_message(uint64_t size);

#endif

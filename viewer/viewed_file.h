// Reading a file for the viewer: read-only, whole, and only when it is a
// regular file, so that a FIFO or a device named in a flow file never
// blocks or floods the viewer.
#ifndef VORELIN_VIEWER_VIEWED_FILE_H
#define VORELIN_VIEWER_VIEWED_FILE_H

#include <optional>
#include <string>

#include "platform/file_system.h"

struct ViewedFile {
    std::optional<std::string> bytes;  // nothing when it could not be read
    std::string problem;               // why not: "not found", "a directory", ...
};

ViewedFile read_viewed_file(platform::FileSystem& fs, const std::string& path);

#endif

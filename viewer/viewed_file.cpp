/*
 * Asks for the path's status before reading, and leaves at the first obstacle with `problem` set
 * and `bytes` empty.
 */
#include "viewer/viewed_file.h"

#include <cstring>

#include "platform/file_status.h"

ViewedFile read_viewed_file(platform::FileSystem& fs, const std::string& path) {
    ViewedFile file;
    const platform::Result<platform::FileInfo> info = fs.stat(path);
    if (!info) {
        file.problem = info.status().text();
        return file;
    }
    if (info->kind == platform::FileKind::directory) {
        file.problem = "a directory";
        return file;
    }
    if (info->kind != platform::FileKind::regular) {
        file.problem = "not a regular file";
        return file;
    }
    // Read into a local first: after a failed read file.bytes still has no value, which is how
    // callers tell failure.
    std::string bytes;
    if (const platform::FileStatus read = platform::read_file(fs, path, bytes); !read.ok()) {
        file.problem = read.reason();
        return file;
    }
    file.bytes = std::move(bytes);
    return file;
}

/*
 * Asks for the kind of the path first and reads only a regular file; each failure fills problem
 * and leaves bytes unset, and last_error is taken right after the call that failed, before another
 * can replace it.
 */
#include "viewer/viewed_file.h"

#include <cstring>

ViewedFile read_viewed_file(platform::FileSystem& fs, const std::string& path) {
    ViewedFile file;
    const std::optional<platform::FileInfo> info = fs.stat(path);
    if (!info) {
        file.problem = std::strerror(fs.last_error());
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
    file.bytes = platform::read_whole_file(fs, path);
    if (!file.bytes)
        file.problem = std::strerror(fs.last_error());
    return file;
}

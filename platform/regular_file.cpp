/*
 * Puts into words what stands at a path when it is not a regular file. One link_status() lookup
 * feeds a switch over the entry's kind, and the two refusal functions turn its words into the tail
 * of a log line.
 */
#include "platform/regular_file.h"

#include "platform/file_status.h"

namespace platform {

std::optional<std::string> why_not_regular(FileSystem& fs, const std::string& path) {
    const std::optional<FileInfo> info = fs.link_status(path);
    if (!info)
        return std::nullopt;
    return why_not_regular(*info);
}

std::optional<std::string> why_not_regular(const FileInfo& entry) {
    switch (entry.kind) {
        case FileKind::directory:
            return "a directory";
        case FileKind::symbolic_link:
            return "a symbolic link";
        case FileKind::other:
            return "not a regular file";
        case FileKind::regular:
            break;
    }
    return std::nullopt;
}

std::string refusal(FileSystem& fs, const std::string& path) {
    const std::optional<FileInfo> info = fs.link_status(path);
    // A directory was never opened: the system's reason says enough.
    if (!info || info->kind == FileKind::directory)
        return "";
    const std::optional<std::string> why = why_not_regular(*info);
    // A FIFO gives ": not a regular file"; a regular file gives an empty string, which makes
    // refusal_or_reason() fall back on the reason of the failed open.
    return why ? ": " + *why : "";
}

std::string refusal_or_reason(FileSystem& fs, const FileStatus& failed_open) {
    const std::string refused = refusal(fs, failed_open.path);
    return refused.empty() ? ": " + failed_open.reason() : refused;
}

}  // namespace platform

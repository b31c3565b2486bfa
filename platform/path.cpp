/*
 * Splits paths into drive, directory, name and extension, and joins them again, by looking at the
 * text alone. The disk is never consulted, so a last component without a trailing separator counts
 * as a file name even if it names a directory.
 */
#include "platform/path.h"

namespace platform {

bool is_path_separator(char c) {
    return c == '/' || c == '\\';
}

bool ends_with_separator(std::string_view path) {
    return !path.empty() && is_path_separator(path.back());
}

PathParts split_path(std::string_view path) {
    PathParts parts;
    // The letter test keeps a name such as "1:" from losing its first two characters.
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
        parts.drive = std::string(path.substr(0, 2));
        path.remove_prefix(2);
    }
    size_t last_separator = std::string_view::npos;
    for (size_t i = 0; i < path.size(); ++i) {
        if (is_path_separator(path[i]))
            last_separator = i;
    }
    std::string_view file = path;
    if (last_separator != std::string_view::npos) {
        parts.directory = std::string(path.substr(0, last_separator + 1));
        file = path.substr(last_separator + 1);
    }
    // Searching only the last component keeps a dot in a directory name out of the extension. A
    // leading dot counts too: ".profile" gives an empty name and the extension ".profile".
    const size_t dot = file.rfind('.');
    if (dot == std::string_view::npos) {
        parts.name = std::string(file);
    } else {
        parts.name = std::string(file.substr(0, dot));
        parts.extension = std::string(file.substr(dot));
    }
    return parts;
}

std::string join_path(std::string_view directory, std::string_view name) {
    std::string joined(directory);
    if (!joined.empty() && !ends_with_separator(joined))
        joined += kPathSeparator;
    joined += name;
    return joined;
}

std::string directory_or_current(std::string_view directory) {
    return directory.empty() ? std::string(".") : std::string(directory);
}

}  // namespace platform

// Paths as the suite reads and writes them. Both '\' and '/' end a directory
// part when a path is read (message subjects come from DOS and Windows
// systems); every path the suite builds is joined with '/'.
#ifndef VORELIN_PLATFORM_PATH_H
#define VORELIN_PLATFORM_PATH_H

#include <string>
#include <string_view>

namespace platform {

inline constexpr char kPathSeparator = '/';

bool is_path_separator(char c);

// True when the text ends with either separator.
bool ends_with_separator(std::string_view path);

struct PathParts {
    std::string drive;      // "C:" or empty
    std::string directory;  // keeps its trailing separator: "\OUT\", "msgs/", or empty
    std::string name;       // last component without its extension
    std::string extension;  // from the last dot of the last component on: ".ZIP", or empty
};

PathParts split_path(std::string_view path);

// Directory and name with one separator between them. An empty directory is
// the current one, so the name comes back alone.
std::string join_path(std::string_view directory, std::string_view name);

// The directory to open for a path's directory part: "." for an empty part.
std::string directory_or_current(std::string_view directory);

}  // namespace platform

#endif

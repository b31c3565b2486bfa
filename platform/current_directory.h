// The process's current directory, for names that another program started
// elsewhere must find: a relative path made absolute.
#ifndef VORELIN_PLATFORM_CURRENT_DIRECTORY_H
#define VORELIN_PLATFORM_CURRENT_DIRECTORY_H

#include <string>

namespace platform {

// The current directory; empty when the system cannot tell it.
std::string current_directory();

// `path` itself when it begins with '/', else joined to the current
// directory. A path is left as it is when the current directory is unknown.
std::string absolute_path(const std::string& path);

}  // namespace platform

#endif

// Directory search by pattern: the scan loop, file tests, new message numbers
// and nodelist masks all look for files this way.
#ifndef VORELIN_PLATFORM_DIRECTORY_SEARCH_H
#define VORELIN_PLATFORM_DIRECTORY_SEARCH_H

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace platform {

// Names (without their directory) that match `pattern`, a path whose last
// component may hold '*' and '?'. The result is a snapshot taken now, sorted
// with ASCII letters folded to upper case; directories that match are listed
// too. A last component without wildcards names one file exactly as written.
std::vector<std::string> find_files(FileSystem& fs, const std::string& pattern);

}  // namespace platform

#endif

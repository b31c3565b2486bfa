#include "platform/directory_search.h"

#include <algorithm>

#include "platform/path.h"
#include "platform/wildcard.h"

namespace platform {

std::vector<std::string> find_files(FileSystem& fs, const std::string& pattern) {
    const PathParts parts = split_path(pattern);
    const std::string directory = parts.drive + parts.directory;
    const std::string name_pattern = parts.name + parts.extension;
    if (name_pattern.empty())
        return {};

    if (!has_wildcards(name_pattern)) {
        if (fs.stat(pattern))
            return {name_pattern};
        return {};
    }

    auto names = fs.list_directory(directory_or_current(directory));
    if (!names)
        return {};
    std::vector<std::string> found;
    for (auto& name : *names) {
        if (wildcard_match(name_pattern, name))
            found.push_back(std::move(name));
    }
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
        if (folded_less(a, b))
            return true;
        if (folded_less(b, a))
            return false;
        return a < b;  // names that differ only in case: a stable, total order
    });
    return found;
}

}  // namespace platform

/*
 * Finds names by pattern: a last component without wildcards is looked up directly, any other is
 * matched against the directory's listing and sorted. An empty result can mean no match, a
 * directory that could not be listed, or a pattern without a last component.
 */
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
    // Each name is folded once, not at every comparison.
    struct Keyed {
        std::string folded;
        std::string name;
    };
    std::vector<Keyed> keyed;
    for (auto& name : *names) {
        // A braced list is evaluated from left to right, so the folded copy is made before the
        // name is moved away.
        if (wildcard_match(name_pattern, name))
            keyed.push_back({folded_upper(name), std::move(name)});
    }
    // Names that differ only in case come in a stable, total order.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        // Names compare as text and not as numbers, so "10.msg" comes before "2.msg".
        return a.folded != b.folded ? a.folded < b.folded : a.name < b.name;
    });
    std::vector<std::string> found;
    found.reserve(keyed.size());
    for (Keyed& k : keyed)
        found.push_back(std::move(k.name));
    return found;
}

}  // namespace platform

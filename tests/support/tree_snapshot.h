// Everything a directory tree holds, to tell whether a run changed any of
// it: each entry's relative name, kind, size, modification time to the
// nanosecond and, for files, a hash of its bytes.
#ifndef VORELIN_TESTS_SUPPORT_TREE_SNAPSHOT_H
#define VORELIN_TESTS_SUPPORT_TREE_SNAPSHOT_H

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

namespace testsupport {

using TreeSnapshot = std::map<std::string, std::string>;

inline std::string entry_description(const std::filesystem::path& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return "unreadable";
    std::string text = S_ISDIR(st.st_mode) ? "dir" : S_ISREG(st.st_mode) ? "file" : "other";
    text += " size " + std::to_string(st.st_size);
    text +=
        " mtime " + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    if (S_ISREG(st.st_mode)) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        text += " hash " + std::to_string(std::hash<std::string>{}(bytes));
    }
    return text;
}

// The root itself is in it as ".".
inline TreeSnapshot snapshot_tree(const std::filesystem::path& root) {
    TreeSnapshot snapshot;
    snapshot["."] = entry_description(root);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        snapshot[std::filesystem::relative(entry.path(), root).string()] =
            entry_description(entry.path());
    }
    return snapshot;
}

// The entries that differ, one line each, for a failure message.
inline std::string snapshot_difference(const TreeSnapshot& before, const TreeSnapshot& after) {
    std::string text;
    for (const auto& [name, description] : before) {
        const auto found = after.find(name);
        if (found == after.end())
            text += "gone: " + name + "\n";
        else if (found->second != description)
            text += "changed: " + name + " (" + description + " -> " + found->second + ")\n";
    }
    for (const auto& [name, description] : after) {
        if (before.count(name) == 0)
            text += "new: " + name + "\n";
    }
    return text;
}

}  // namespace testsupport

#endif

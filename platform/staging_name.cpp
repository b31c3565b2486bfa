/*
 * Builds the names of temporary files from a prefix, the process id and a tag, and reads the id
 * back out of such a name. staging_path_beside() uses a file's own name as the tag and keeps its
 * folder. staging_owner() must accept whatever staging_name() builds, so a change to the form has
 * to be made in both.
 */
#include "platform/staging_name.h"

#include <cstdlib>

#include "platform/process_identity.h"

namespace platform {
namespace {

constexpr std::string_view kPrefix = "vorelin-";
constexpr std::string_view kSuffix = ".tmp";
// More digits than any process id of this system has.
constexpr size_t kMaxIdDigits = 10;

bool all_digits(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

}  // namespace

std::string staging_name(std::string_view tag) {
    return std::string(kPrefix) + std::to_string(current_process_id()) + "-" + std::string(tag) +
           std::string(kSuffix);
}

std::string system_folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string staging_path_beside(const std::string& path) {
    const std::string folder = system_folder_of(path);
    // The folder is a leading part of the path, so its length marks where the file name starts:
    // "out/a.pkt" gives "out/" and the tag "a.pkt".
    return folder + staging_name(std::string_view(path).substr(folder.size()));
}

std::optional<long> staging_owner(std::string_view name) {
    // Prefix and suffix cannot overlap in a name, as the prefix ends in '-' and the suffix has
    // none, so both can be cut off below.
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix))
        return std::nullopt;
    name.remove_prefix(kPrefix.size());
    name.remove_suffix(kSuffix.size());
    // The first dash ends the id, and later ones belong to the tag: "123-a-b" gives 123 and "a-b".
    const size_t dash = name.find('-');
    if (dash == std::string_view::npos || dash + 1 == name.size())
        return std::nullopt;
    const std::string_view id = name.substr(0, dash);
    // std::to_string() writes no leading zero, so an id with one was not made here; this also
    // rules out 0.
    if (!all_digits(id) || id.size() > kMaxIdDigits || id.front() == '0')
        return std::nullopt;
    if (name.substr(dash + 1).find_first_of("/\\") != std::string_view::npos)
        return std::nullopt;
    return std::strtol(std::string(id).c_str(), nullptr, 10);
}

}  // namespace platform

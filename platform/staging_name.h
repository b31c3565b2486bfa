// The one naming of the temporary files that the tracker stages new files
// under, beside their final names: "vorelin-<process id>-<tag>.tmp". No
// reader of mail takes such a name for one of its files, two processes
// never pick the same one, and the process id tells a temporary of a
// working run from one a killed run left behind.
#ifndef VORELIN_PLATFORM_STAGING_NAME_H
#define VORELIN_PLATFORM_STAGING_NAME_H

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The name (without a directory) for this process; `tag` tells apart the
// temporaries one process keeps at the same time in one folder and holds
// no path separator.
std::string staging_name(std::string_view tag);

// The folder of `path` as the system reads it: up to and including its
// last '/'; empty for a name in the current folder.
std::string system_folder_of(const std::string& path);

// A temporary in the folder of `path`, tagged with its file name.
std::string staging_path_beside(const std::string& path);

// The process id in a name of exactly that form; nothing for any other name.
std::optional<long> staging_owner(std::string_view name);

}  // namespace platform

#endif

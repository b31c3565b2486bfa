/*
 * Removes regular files whose names carry the id of a process that no longer exists, going through
 * a folder at most once for each `swept` set.
 */
#include "tracker/state/stale_temporaries.h"

#include "platform/file_status.h"
#include "platform/path.h"
#include "platform/process_identity.h"
#include "platform/staging_name.h"

namespace {

bool left_by_a_dead_process(const std::string& name) {
    const std::optional<long> owner = platform::staging_owner(name);
    return owner && *owner != platform::current_process_id() && !platform::process_exists(*owner);
}

}  // namespace

void sweep_stale_temporaries(platform::FileSystem& fs, Log& log, SweptFolders& swept,
                             const std::string& directory) {
    std::string folder = platform::directory_or_current(directory);
    // Makes "out/" and "out" one key in `swept`; the length test keeps a root "/" from becoming
    // empty.
    while (folder.size() > 1 && platform::ends_with_separator(folder))
        folder.pop_back();
    // The folder is marked before it is listed, so one that cannot be listed is not tried again
    // either.
    if (!swept.insert(folder).second)
        return;
    const std::optional<std::vector<std::string>> names = fs.list_directory(folder);
    if (!names)
        return;  // the write that follows says what is wrong with the folder
    for (const std::string& name : *names) {
        if (!left_by_a_dead_process(name))
            continue;
        const std::string path = platform::join_path(directory, name);
        // The entry itself is examined, not what it points to, so a symbolic link bearing such a
        // name stays.
        const std::optional<platform::FileInfo> info = fs.link_status(path);
        if (!info || info->kind != platform::FileKind::regular)
            continue;
        const platform::Status removed = fs.remove(path);
        if (removed)
            log.write('^', "Removed " + path + ", left by a stopped run");
        else
            log.write('!', "Can't remove " + path + ", left by a stopped run: " +
                               platform::file_failure(removed, "remove", path).reason());
    }
}

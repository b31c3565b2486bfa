#include "tracker/run/scan_folder_probe.h"

#include "platform/path.h"
#include "platform/staging_name.h"

platform::FileStatus probe_scan_folder(platform::FileSystem& fs, const std::string& folder) {
    // A staging name: no scan mask takes it, and a sweep of stale
    // temporaries removes it should this process die between the two steps.
    const std::string probe = platform::join_path(folder, platform::staging_name("probe"));
    fs.remove(probe);  // left behind by an earlier process of the same id
    auto file = fs.open(probe, platform::OpenMode::create_exclusive);
    if (!file)
        return platform::file_failure(file.status(), "create", probe);
    if (const platform::Status closed = file->close(); !closed) {
        fs.remove(probe);
        return platform::file_failure(closed, "close", probe);
    }
    if (const platform::Status removed = fs.remove(probe); !removed)
        return platform::file_failure(removed, "remove", probe);
    return {};
}

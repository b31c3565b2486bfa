#include "tracker/delivery/whole_file.h"

#include <optional>

#include "platform/staged_file.h"
#include "platform/staging_name.h"
#include "tracker/state/stale_temporaries.h"

namespace {

// One try, and a second when the temporary name was left behind by an
// earlier process of the same id that was stopped half-way: that file is
// nobody's.
template <typename Stage>
platform::FileStatus staged(Tracker& t, const std::string& path, Stage stage) {
    sweep_stale_temporaries(t, platform::system_folder_of(path));
    const std::string temporary = platform::staging_path_beside(path);
    platform::FileStatus status = stage(temporary);
    if (status.name_taken() && status.operation == "create") {
        t.env.fs.remove(temporary);
        status = stage(temporary);
    }
    return status;
}

}  // namespace

platform::FileStatus publish_whole_file(Tracker& t, const std::string& path,
                                        const std::string& bytes) {
    return staged(t, path, [&](const std::string& temporary) {
        return platform::publish_file(t.env.fs, temporary, path, bytes,
                                      platform::Durability::synced_later);
    });
}

platform::FileStatus replace_whole_file(Tracker& t, const std::string& path,
                                        const std::string& bytes) {
    return staged(t, path, [&](const std::string& temporary) {
        return platform::replace_file(t.env.fs, temporary, path, bytes);
    });
}

bool append_whole(platform::File& file, const std::string& text) {
    const std::optional<uint64_t> size = file.size();
    if (!size)
        return false;
    if (file.write(text.data(), text.size()))
        return true;
    file.truncate(*size);
    return false;
}

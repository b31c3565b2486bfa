/*
 * Publishing and replacing write the bytes under a temporary name in the target's own folder;
 * appending writes straight into the target and undoes a failed write. The first two share one
 * helper, which sweeps the folder, picks the temporary name and runs the step it is handed.
 */
#include "tracker/delivery/whole_file.h"

#include <optional>

#include "platform/staged_file.h"
#include "platform/staging_name.h"

namespace {

// One try, and a second when the temporary name was left behind by an
// earlier process of the same id that was stopped half-way: that file is
// nobody's.
template <typename Stage>
platform::FileStatus staged(const FilePublishing& p, const std::string& path, Stage stage) {
    sweep_stale_temporaries(p.fs, p.log, p.swept, platform::system_folder_of(path));
    const std::string temporary = platform::staging_path_beside(path);
    platform::FileStatus status = stage(temporary);
    // Only a clash in the create step earns a second try, under the same temporary name; a taken
    // name reported by another step goes back to the caller as it is.
    if (status.name_taken() && status.operation == "create") {
        p.fs.remove(temporary);
        status = stage(temporary);
    }
    return status;
}

}  // namespace

platform::FileStatus publish_whole_file(const FilePublishing& p, const std::string& path,
                                        const std::string& bytes) {
    return staged(p, path, [&](const std::string& temporary) {
        return platform::publish_file(p.fs, temporary, path, bytes,
                                      platform::Durability::synced_later);
    });
}

platform::FileStatus replace_whole_file(const FilePublishing& p, const std::string& path,
                                        const std::string& bytes) {
    return staged(p, path, [&](const std::string& temporary) {
        return platform::replace_file(p.fs, temporary, path, bytes);
    });
}

platform::FileStatus append_whole(platform::FileSystem& fs, const std::string& path,
                                  const std::string& text) {
    // Asked before the open, which makes a missing file: afterwards an old empty file and one made
    // here would look alike.
    const bool existed = fs.link_status(path).has_value();
    auto file = fs.open(path, platform::OpenMode::append_regular);
    if (!file)
        return platform::file_failure(file.status(), "open", path);
    platform::FileStatus failure;
    const platform::Result<uint64_t> size = file->size();
    if (!size) {
        failure = platform::file_failure(size.status(), "write", path);
    } else if (const platform::Status written = file->write(text.data(), text.size()); !written) {
        failure = platform::file_failure(written, "write", path);
        file->truncate(*size);
    }
    // A failed close counts only when nothing failed earlier, so the first failure is the one
    // returned.
    if (const platform::Status closed = file->close(); !closed && failure.ok())
        failure = platform::file_failure(closed, "close", path);
    if (!failure.ok() && !existed)
        fs.remove(path);
    return failure;
}

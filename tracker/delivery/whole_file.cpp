#include "tracker/delivery/whole_file.h"

#include <optional>

#include "platform/staged_file.h"

namespace {

// A name beside `path` that no mailer or tosser takes for one of its files.
std::string temporary_for(const std::string& path) {
    return path + ".vorelin-tmp";
}

// One try, and a second when the temporary name was left behind by a run
// that was stopped half-way: that file is nobody's.
template <typename Stage>
bool staged(platform::FileSystem& fs, const std::string& path, Stage stage) {
    const std::string temporary = temporary_for(path);
    platform::FileStatus status = stage(temporary);
    if (status.name_taken() && status.operation == "create") {
        fs.remove(temporary);
        status = stage(temporary);
    }
    return status.ok();
}

}  // namespace

bool publish_whole_file(platform::FileSystem& fs, const std::string& path,
                        const std::string& bytes) {
    return staged(fs, path, [&](const std::string& temporary) {
        return platform::publish_file(fs, temporary, path, bytes);
    });
}

bool replace_whole_file(platform::FileSystem& fs, const std::string& path,
                        const std::string& bytes) {
    return staged(fs, path, [&](const std::string& temporary) {
        return platform::replace_file(fs, temporary, path, bytes);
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

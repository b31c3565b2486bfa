#include "tracker/delivery/whole_file.h"

namespace {

// A name beside `path` that no mailer or tosser takes for one of its files.
std::string temporary_for(const std::string& path) {
    return path + ".vorelin-tmp";
}

// The temporary holding `bytes`, on the disk and closed.
bool write_temporary(platform::FileSystem& fs, const std::string& temporary,
                     const std::string& bytes) {
    auto file = fs.open(temporary, platform::OpenMode::create_exclusive);
    if (!file && fs.stat(temporary)) {
        // Left by a run that was stopped half-way: it is nobody's.
        fs.remove(temporary);
        file = fs.open(temporary, platform::OpenMode::create_exclusive);
    }
    if (!file)
        return false;
    const bool written = file->write(bytes.data(), bytes.size()) && file->flush();
    if (!file->close() || !written) {
        fs.remove(temporary);
        return false;
    }
    return true;
}

}  // namespace

bool publish_whole_file(platform::FileSystem& fs, const std::string& path,
                        const std::string& bytes) {
    const std::string temporary = temporary_for(path);
    if (!write_temporary(fs, temporary, bytes))
        return false;
    const bool linked = fs.link(temporary, path);
    fs.remove(temporary);
    return linked;
}

bool replace_whole_file(platform::FileSystem& fs, const std::string& path,
                        const std::string& bytes) {
    const std::string temporary = temporary_for(path);
    if (!write_temporary(fs, temporary, bytes))
        return false;
    if (fs.rename(temporary, path))
        return true;
    fs.remove(temporary);
    return false;
}

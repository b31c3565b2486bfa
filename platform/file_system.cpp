#include "platform/file_system.h"

namespace platform {

std::optional<std::string> read_whole_file(FileSystem& fs, const std::string& path) {
    auto file = fs.open(path, OpenMode::read);
    if (!file)
        return std::nullopt;
    std::string data;
    char buffer[65536];
    for (;;) {
        const long n = file->read(buffer, sizeof buffer);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        data.append(buffer, static_cast<size_t>(n));
    }
    file->close();
    return data;
}

bool write_whole_file(FileSystem& fs, const std::string& path, const std::string& data) {
    auto file = fs.open(path, OpenMode::create_truncate);
    if (!file)
        return false;
    const bool written = file->write(data.data(), data.size());
    return file->close() && written;
}

}  // namespace platform

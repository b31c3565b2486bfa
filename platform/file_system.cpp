#include "platform/file_system.h"

namespace platform {

long File::read_at(uint64_t offset, void* buffer, size_t size) {
    return seek(offset) ? read(buffer, size) : -1;
}

bool File::write_at(uint64_t offset, const void* data, size_t size) {
    return seek(offset) && write(data, size);
}

std::vector<bool> FileSystem::remove_each(const std::vector<std::string>& paths) {
    std::vector<bool> removed;
    removed.reserve(paths.size());
    for (const std::string& path : paths)
        removed.push_back(remove(path));
    return removed;
}

bool regular_only(OpenMode mode) {
    return mode == OpenMode::read_write_regular || mode == OpenMode::read_regular ||
           mode == OpenMode::append_regular;
}

bool writes(OpenMode mode) {
    return mode != OpenMode::read && mode != OpenMode::read_regular;
}

std::optional<std::string> read_whole_file(FileSystem& fs, const std::string& path, OpenMode mode) {
    auto file = fs.open(path, mode);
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

#include "platform/file_system.h"

#include <cerrno>

#include "platform/file_status.h"

namespace platform {

long File::read_at(uint64_t offset, void* buffer, size_t size) {
    return seek(offset) ? read(buffer, size) : -1;
}

bool File::write_at(uint64_t offset, const void* data, size_t size) {
    return seek(offset) && write(data, size);
}

std::unique_ptr<File> FileSystem::open_and_read(const std::string& path, OpenMode mode,
                                                void* buffer, size_t size, long& got) {
    std::unique_ptr<File> file = open(path, mode);
    if (file)
        got = file->read(buffer, size);
    return file;
}

std::vector<int> FileSystem::remove_each(const std::vector<std::string>& paths) {
    std::vector<int> errors;
    errors.reserve(paths.size());
    for (const std::string& path : paths) {
        const bool removed = remove(path);
        const int error = last_error();
        errors.push_back(removed ? 0 : error != 0 ? error : EIO);
    }
    return errors;
}

namespace {

struct ModeTraits {
    bool reads = false;
    bool writes = false;
    bool creates = false;
    bool truncates = false;
    bool appends = false;
    bool exclusive = false;
    bool regular_only = false;
    bool no_final_link = false;
};

// The one place that says what a mode does; a mode missing here is a
// compiler warning.
ModeTraits traits_of(OpenMode mode) {
    ModeTraits t;
    switch (mode) {
        case OpenMode::read:
            t.reads = true;
            break;
        case OpenMode::read_write:
            t.reads = t.writes = true;
            break;
        case OpenMode::create_truncate:
            t.writes = t.creates = t.truncates = true;
            break;
        case OpenMode::append:
            t.writes = t.creates = t.appends = true;
            break;
        case OpenMode::create_exclusive:
            t.writes = t.creates = t.exclusive = true;
            break;
        case OpenMode::read_write_regular:
            t.reads = t.writes = t.regular_only = t.no_final_link = true;
            break;
        case OpenMode::read_regular:
            t.reads = t.regular_only = t.no_final_link = true;
            break;
        case OpenMode::append_regular:
            t.writes = t.creates = t.appends = t.regular_only = t.no_final_link = true;
            break;
        case OpenMode::create_truncate_regular:
            t.writes = t.creates = t.truncates = t.regular_only = t.no_final_link = true;
            break;
        case OpenMode::read_regular_followed:
            t.reads = t.regular_only = true;
            break;
    }
    return t;
}

}  // namespace

bool reads(OpenMode mode) {
    return traits_of(mode).reads;
}

bool writes(OpenMode mode) {
    return traits_of(mode).writes;
}

bool creates(OpenMode mode) {
    return traits_of(mode).creates;
}

bool truncates(OpenMode mode) {
    return traits_of(mode).truncates;
}

bool appends(OpenMode mode) {
    return traits_of(mode).appends;
}

bool exclusive(OpenMode mode) {
    return traits_of(mode).exclusive;
}

bool regular_only(OpenMode mode) {
    return traits_of(mode).regular_only;
}

bool no_final_link(OpenMode mode) {
    return traits_of(mode).no_final_link;
}

std::optional<std::string> read_whole_file(FileSystem& fs, const std::string& path, OpenMode mode) {
    std::string data;
    if (!read_file(fs, path, data, mode).ok())
        return std::nullopt;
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

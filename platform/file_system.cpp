/*
 * Holds what the file systems share: positioned reads and writes, removal one by one, the meaning
 * of the open modes, and the helpers for whole files. All of it rests on the virtual calls of File
 * and FileSystem, so it works with any implementation and hands failures on to the caller. The
 * questions about a mode all read one table, traits_of().
 */
#include "platform/file_system.h"

#include <cerrno>

#include "platform/file_status.h"

namespace platform {

Result<size_t> File::read_at(uint64_t offset, void* buffer, size_t size) {
    // A failed seek returns before the read; reading on would fetch bytes from the wrong place.
    if (Status sought = seek(offset); !sought)
        return sought;
    return read(buffer, size);
}

Status File::write_at(uint64_t offset, const void* data, size_t size) {
    if (Status sought = seek(offset); !sought)
        return sought;
    return write(data, size);
}

// Goes on after a failure, so answer i always belongs to path i. No paths give no answers.
std::vector<Status> FileSystem::remove_each(const std::vector<std::string>& paths) {
    std::vector<Status> answers;
    answers.reserve(paths.size());
    for (const std::string& path : paths)
        answers.push_back(remove(path));
    return answers;
}

namespace {

// Everything starts as false, so each mode below names just what it does.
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
    // A default label would silence the warning for a mode that is left out.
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
            // Does not truncate: the open fails when the name exists, so there is never anything
            // to empty.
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
            // Leaves no_final_link false, the one difference from read_regular.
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

Result<std::string> read_whole_file(FileSystem& fs, const std::string& path, OpenMode mode) {
    std::string data;
    const FileStatus read = read_file(fs, path, data, mode);
    // Keeps just the error number; the step and the path are dropped, as are any bytes read before
    // the failure.
    if (!read.ok())
        return Status::failure(read.error);
    return data;
}

Status write_whole_file(FileSystem& fs, const std::string& path, const std::string& data) {
    auto file = fs.open(path, OpenMode::create_truncate);
    if (!file)
        return file.status();
    const Status written = file->write(data.data(), data.size());
    // Closes after a failed write too. The write's failure is the one returned, since it came
    // first; the close counts when the write went well.
    const Status closed = file->close();
    return !written ? written : closed;
}

}  // namespace platform

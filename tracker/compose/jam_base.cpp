#include "tracker/compose/jam_base.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

#include "formats/jam_format.h"
#include "platform/byte_fields.h"
#include "platform/file_status.h"
#include "platform/regular_file.h"
#include "platform/staged_file.h"
#include "tracker/compose/jam_time.h"

namespace {

using platform::OpenMode;

enum class BaseHeaderRead { sound, unreadable, damaged };

// An existing base, counted as modified once more. A header file shorter
// than its header, or without the JAM signature, is damaged: a posting
// would be written below a header that is not there and overwritten.
// `failed_read` says why a header was unreadable.
BaseHeaderRead read_base_header(platform::File& file, JamBaseHeader& header,
                                platform::Status& failed_read) {
    header.fill(0);
    const platform::Result<size_t> got = file.read(header.data(), header.size());
    if (!got) {
        failed_read = got.status();
        return BaseHeaderRead::unreadable;
    }
    if (*got != header.size() ||
        !std::equal(std::begin(jam::kSignature), std::end(jam::kSignature), header.begin()))
        return BaseHeaderRead::damaged;
    const uint32_t counter = base_header_field(header, jam::base::kModificationCounter);
    set_base_header_field(header, jam::base::kModificationCounter, counter + 1);
    return BaseHeaderRead::sound;
}

// Made first, so that a base never stands without one; a file already there
// belongs to its readers and is left as it is. The status of the creation
// when it failed and no file stands there.
platform::FileStatus make_lastread_file(platform::FileSystem& fs, const std::string& path,
                                        bool& created) {
    auto file = fs.open(path, OpenMode::create_exclusive);
    created = file.ok();
    if (created) {
        const platform::Status closed = file->close();
        return closed ? platform::FileStatus{} : platform::file_failure(closed, "close", path);
    }
    const platform::FileStatus failure = platform::file_failure(file.status(), "create", path);
    return fs.stat(path) ? platform::FileStatus{} : failure;
}

// The header file appears with its whole header or not at all: one that a
// stopped run left shorter would be a damaged base that takes no posting.
// Published without overwriting, so that a base that another program has
// just created is not emptied.
platform::FileStatus publish_base_header(platform::FileSystem& fs, const std::string& header_path,
                                         const JamBaseHeader& header) {
    const std::string temporary = header_path + ".vorelin-tmp";
    const std::string_view bytes(reinterpret_cast<const char*>(header.data()), header.size());
    platform::FileStatus status = platform::publish_file(fs, temporary, header_path, bytes);
    if (status.name_taken() && status.operation == "create") {
        // Left by a run that was stopped half-way: it is nobody's.
        fs.remove(temporary);
        status = platform::publish_file(fs, temporary, header_path, bytes);
    }
    return status;
}

std::unique_ptr<platform::File> create_base(platform::FileSystem& fs, platform::Clock& clock,
                                            Log& log, const std::string& base_path,
                                            JamBaseHeader& header) {
    const std::string header_path = base_path + jam::kHeaderFile;
    const std::string lastread_path = base_path + jam::kLastreadFile;
    bool lastread_created = false;
    platform::FileStatus failure = make_lastread_file(fs, lastread_path, lastread_created);
    if (failure.ok()) {
        header = new_base_header(jam_now(clock));
        failure = publish_base_header(fs, header_path, header);
        if (failure.ok()) {
            auto file = fs.open(header_path, OpenMode::read_write_regular);
            if (file)
                return std::move(file).value();
            failure = platform::file_failure(file.status(), "open", header_path);
            lastread_created = false;  // the base stands, empty and whole
        }
    }
    if (lastread_created)
        fs.remove(lastread_path);
    log.write('!', "Can't Create JAM Base: " + failure.reason());
    return nullptr;
}

// The messages the index holds: its whole records that lead to a header.
// A count equal to the number of records needs no reading; nothing when the
// index cannot be read.
std::optional<uint32_t> indexed_messages(platform::FileSystem& fs, const std::string& index_path,
                                         uint32_t counted) {
    const std::optional<platform::FileInfo> info = fs.stat(index_path);
    if (!info)
        return fs.link_status(index_path) ? std::nullopt : std::optional<uint32_t>(0);
    if (info->size / jam::kIndexRecordSize == counted)
        return counted;
    const std::optional<std::string> index =
        platform::read_whole_file(fs, index_path, OpenMode::read_regular);
    if (!index)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const unsigned char*>(index->data());
    uint32_t count = 0;
    for (size_t at = 0; at + jam::kIndexRecordSize <= index->size(); at += jam::kIndexRecordSize)
        if (platform::get_u32(bytes + at + jam::index_record::kHeaderOffset) != jam::kNoHeader)
            ++count;
    return count;
}

// A posting that was stopped after its index record and before the base
// header leaves the count one short, and every later posting counts on from
// there; so the count is checked against the index once per base in a run.
void recount_active_messages(platform::FileSystem& fs, Log& log, ComposeMemory& memory,
                             const std::string& base_path, JamBaseHeader& header) {
    if (!memory.recounted_jam_bases.insert(base_path).second)
        return;
    const uint32_t counted = base_header_field(header, jam::base::kActiveMessages);
    const std::optional<uint32_t> indexed =
        indexed_messages(fs, base_path + jam::kIndexFile, counted);
    if (!indexed || *indexed == counted)
        return;
    set_base_header_field(header, jam::base::kActiveMessages, *indexed);
    log.write('^', "JAM base " + base_path + " counted " + std::to_string(counted) +
                       " messages, its index holds " + std::to_string(*indexed) +
                       ": count corrected");
}

}  // namespace

std::unique_ptr<platform::File> open_jam_base(platform::FileSystem& fs, platform::Clock& clock,
                                              Log& log, ComposeMemory& memory,
                                              const std::string& base_path, JamBaseHeader& header) {
    const std::string header_path = base_path + jam::kHeaderFile;
    auto file = fs.open(header_path, OpenMode::read_write_regular);
    if (!file) {
        // A directory is left to the creation to fail on, as ever.
        const std::optional<platform::FileInfo> entry = fs.link_status(header_path);
        const std::optional<std::string> why = entry && entry->kind != platform::FileKind::directory
                                                   ? platform::why_not_regular(fs, header_path)
                                                   : std::nullopt;
        if (why) {
            log.write('!', "Can't Open JAM Base " + header_path + ": " + *why);
            return nullptr;
        }
        return create_base(fs, clock, log, base_path, header);
    }
    platform::Status failed_read;
    switch (read_base_header(*file, header, failed_read)) {
        case BaseHeaderRead::sound:
            recount_active_messages(fs, log, memory, base_path, header);
            return std::move(file).value();
        case BaseHeaderRead::unreadable:
            log.write('!', "Can't Open JAM Base: " +
                               platform::file_failure(failed_read, "read", header_path).reason());
            break;
        case BaseHeaderRead::damaged:
            log.write('!', "Damaged JAM Base " + base_path + jam::kHeaderFile + ", nothing posted");
            break;
    }
    file->close();
    return nullptr;
}

bool close_jam_base(Log& log, platform::File& header_file, const JamBaseHeader& header) {
    platform::Status written = header_file.seek(0);
    if (written)
        written = header_file.write(header.data(), header.size());
    const platform::Status closed = header_file.close();
    if (written && closed)
        return true;
    const platform::FileStatus failure = !written ? platform::file_failure(written, "write", "")
                                                  : platform::file_failure(closed, "close", "");
    log.write('!', "Can't write JAM Base: " + failure.reason());
    return false;
}

#include "tracker/compose/jam_posting.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>

#include "formats/jam_format.h"
#include "platform/file_status.h"
#include "platform/regular_file.h"
#include "tracker/compose/jam_time.h"
#include "tracker/compose/message_writer.h"

namespace {

using platform::OpenMode;

platform::Status write_all(platform::File& file, const std::string& data) {
    return file.write(data.data(), data.size());
}

enum class TextStore { stored, unreadable, too_large, not_written };

// How a posting went, and for one that was not stored the reason of the
// step that failed.
struct Stored {
    TextStore kind = TextStore::stored;
    platform::Status failure;
};

Stored not_written(const platform::Status& failure) {
    return Stored{TextStore::not_written, failure};
}

// Copies `length` bytes of `from` to the end of `to`; unreadable when the
// text could not be read whole, not written when a write failed.
Stored copy_text(platform::File& from, platform::File& to, uint64_t length) {
    constexpr size_t kPiece = 64 * 1024;
    std::string piece(kPiece, '\0');
    while (length > 0) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(length, kPiece));
        const platform::Result<size_t> got = from.read(piece.data(), want);
        if (!got || *got != want)
            return Stored{TextStore::unreadable,
                          got ? platform::Status::failure(EIO) : got.status()};
        if (const platform::Status written = to.write(piece.data(), want); !written)
            return not_written(written);
        length -= want;
    }
    return {};
}

// Appends the text to the .jdt file and gives its offset there. The offset
// and the length are 32-bit fields of the message header: a text that would
// not fit is not written at all. A text written in part is cut off again.
Stored append_text(platform::File& text_file, JamText text, uint32_t& offset) {
    const platform::Result<uint64_t> at = text_file.size();
    if (at && (*at > UINT32_MAX || text.size > UINT32_MAX - *at)) {
        text_file.close();
        return Stored{TextStore::too_large, {}};
    }
    Stored copied = at ? copy_text(text.file, text_file, text.size) : not_written(at.status());
    if (copied.kind != TextStore::stored && at)
        text_file.truncate(*at);
    const platform::Status closed = text_file.close();
    if (copied.kind != TextStore::stored)
        return copied;
    if (!closed)
        return not_written(closed);
    offset = static_cast<uint32_t>(*at);
    return {};
}

platform::Status append_header(platform::File& header_file, uint64_t at,
                               const std::string& record) {
    if (platform::Status sought = header_file.seek(at); !sought)
        return sought;
    return write_all(header_file, record);
}

platform::Status append_index_record(platform::File& index_file, uint32_t header_offset) {
    const platform::Status written = write_all(index_file, encode_jam_index_record(header_offset));
    const platform::Status closed = index_file.close();
    return !written ? written : closed;
}

// The .jdx and .jdt files, open for appending and created when missing.
struct AppendedFiles {
    std::unique_ptr<platform::File> index;
    std::unique_ptr<platform::File> text;
};

// Nothing, after logging why, when either cannot be opened; a link planted
// under either name is refused, never appended to.
std::optional<AppendedFiles> open_appended_files(platform::FileSystem& fs, Log& log,
                                                 const std::string& base_path) {
    AppendedFiles files;
    std::string failed = base_path + jam::kIndexFile;
    auto index = fs.open(failed, OpenMode::append_regular);
    platform::Status opened = index.status();
    if (index) {
        files.index = std::move(index);
        failed = base_path + jam::kTextFile;
        auto text = fs.open(failed, OpenMode::append_regular);
        opened = text.status();
        files.text = std::move(text);
    }
    if (files.index && files.text)
        return files;
    const platform::FileStatus status = platform::file_failure(opened, "open", failed);
    if (const std::optional<std::string> why = platform::why_not_regular(fs, failed))
        log.write('!', "Can't Open JAM Base " + failed + ": " + *why);
    else
        log.write('!', "Can't Open JAM Base " + failed + ": " + status.reason());
    return std::nullopt;
}

// Text, then header and subfields, then the index record: each only once
// the one before it is complete.
Stored store_message(platform::Clock& clock, SerialCounter& serials, platform::File& header_file,
                     AppendedFiles& files, const JamBaseHeader& base_header, JamText text,
                     const JamMessageFields& fields) {
    const platform::Result<uint64_t> header_at = header_file.size();
    if (!header_at)
        return not_written(header_at.status());
    const platform::Result<uint64_t> index_size = files.index->size();
    if (!index_size)
        return not_written(index_size.status());
    JamPlacement placement;
    placement.date = jam_now(clock);
    placement.message_number = static_cast<uint32_t>(*index_size / jam::kIndexRecordSize) +
                               base_header_field(base_header, jam::base::kBaseMessageNumber);
    placement.text_length = static_cast<uint32_t>(text.size);
    const Stored stored = append_text(*files.text, text, placement.text_offset);
    if (stored.kind != TextStore::stored)
        return stored;
    placement.serial = next_serial(serials, clock);
    if (platform::Status appended =
            append_header(header_file, *header_at, encode_jam_message(fields, placement));
        !appended)
        return not_written(appended);
    if (platform::Status indexed =
            append_index_record(*files.index, static_cast<uint32_t>(*header_at));
        !indexed)
        return not_written(indexed);
    return {};
}

}  // namespace

bool post_jam_message(platform::FileSystem& fs, platform::Clock& clock, Log& log,
                      SerialCounter& serials, const std::string& base_path,
                      platform::File& header_file, JamBaseHeader& base_header, JamText text,
                      const JamMessageFields& fields) {
    std::optional<AppendedFiles> files = open_appended_files(fs, log, base_path);
    if (!files)
        return false;
    const Stored stored =
        store_message(clock, serials, header_file, *files, base_header, text, fields);
    switch (stored.kind) {
        case TextStore::stored:
            break;
        case TextStore::unreadable:
            log.write('!', "Can't read " + text.name + ": " +
                               platform::file_failure(stored.failure, "read", text.name).reason());
            return false;
        case TextStore::too_large:
            log.write('!', "Can't write JAM Base: the text does not fit into " + base_path +
                               jam::kTextFile);
            return false;
        case TextStore::not_written:
            log.write('!', "Can't write JAM Base: " +
                               platform::file_failure(stored.failure, "write", base_path).reason());
            return false;
    }
    const uint32_t active = base_header_field(base_header, jam::base::kActiveMessages);
    set_base_header_field(base_header, jam::base::kActiveMessages, active + 1);
    return true;
}

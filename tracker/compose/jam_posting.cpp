#include "tracker/compose/jam_posting.h"

#include <algorithm>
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

bool write_all(platform::File& file, const std::string& data) {
    return file.write(data.data(), data.size());
}

enum class TextStore { stored, unreadable, too_large, not_written };

// Copies `length` bytes of `from` to the end of `to`; false when the text
// could not be read whole (`unreadable`) or written.
bool copy_text(platform::File& from, platform::File& to, uint64_t length, bool& unreadable) {
    constexpr size_t kPiece = 64 * 1024;
    std::string piece(kPiece, '\0');
    while (length > 0) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(length, kPiece));
        const long got = from.read(piece.data(), want);
        if (got != static_cast<long>(want)) {
            unreadable = true;
            return false;
        }
        if (!to.write(piece.data(), want))
            return false;
        length -= want;
    }
    return true;
}

// Appends the text to the .jdt file and gives its offset there. The offset
// and the length are 32-bit fields of the message header: a text that would
// not fit is not written at all. A text written in part is cut off again.
TextStore append_text(platform::File& text_file, JamText text, uint32_t& offset) {
    const std::optional<uint64_t> at = text_file.size();
    if (at && (*at > UINT32_MAX || text.size > UINT32_MAX - *at)) {
        text_file.close();
        return TextStore::too_large;
    }
    bool unreadable = false;
    const bool written = at && copy_text(text.file, text_file, text.size, unreadable);
    if (!written && at)
        text_file.truncate(*at);
    if (!text_file.close() || !written)
        return unreadable ? TextStore::unreadable : TextStore::not_written;
    offset = static_cast<uint32_t>(*at);
    return TextStore::stored;
}

bool append_header(platform::File& header_file, uint64_t at, const std::string& record) {
    return header_file.seek(at) && write_all(header_file, record);
}

bool append_index_record(platform::File& index_file, uint32_t header_offset) {
    const bool written = write_all(index_file, encode_jam_index_record(header_offset));
    return index_file.close() && written;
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
    files.index = fs.open(failed, OpenMode::append_regular);
    if (files.index) {
        failed = base_path + jam::kTextFile;
        files.text = fs.open(failed, OpenMode::append_regular);
    }
    if (files.index && files.text)
        return files;
    const platform::FileStatus status = platform::file_failure(fs, "open", failed);
    if (const std::optional<std::string> why = platform::why_not_regular(fs, failed))
        log.write('!', "Can't Open JAM Base " + failed + ": " + *why);
    else
        log.write('!', "Can't Open JAM Base " + failed + ": " + status.reason());
    return std::nullopt;
}

// Text, then header and subfields, then the index record: each only once
// the one before it is complete.
TextStore store_message(platform::Clock& clock, SerialCounter& serials, platform::File& header_file,
                        AppendedFiles& files, const JamBaseHeader& base_header, JamText text,
                        const JamMessageFields& fields) {
    const std::optional<uint64_t> header_at = header_file.size();
    const std::optional<uint64_t> index_size = files.index->size();
    if (!header_at || !index_size)
        return TextStore::not_written;
    JamPlacement placement;
    placement.date = jam_now(clock);
    placement.message_number = static_cast<uint32_t>(*index_size / jam::kIndexRecordSize) +
                               base_header_field(base_header, jam::base::kBaseMessageNumber);
    placement.text_length = static_cast<uint32_t>(text.size);
    const TextStore stored = append_text(*files.text, text, placement.text_offset);
    if (stored != TextStore::stored)
        return stored;
    placement.serial = next_serial(serials, clock);
    return append_header(header_file, *header_at, encode_jam_message(fields, placement)) &&
                   append_index_record(*files.index, static_cast<uint32_t>(*header_at))
               ? TextStore::stored
               : TextStore::not_written;
}

}  // namespace

bool post_jam_message(platform::FileSystem& fs, platform::Clock& clock, Log& log,
                      SerialCounter& serials, const std::string& base_path,
                      platform::File& header_file, JamBaseHeader& base_header, JamText text,
                      const JamMessageFields& fields) {
    std::optional<AppendedFiles> files = open_appended_files(fs, log, base_path);
    if (!files)
        return false;
    switch (store_message(clock, serials, header_file, *files, base_header, text, fields)) {
        case TextStore::stored:
            break;
        case TextStore::unreadable:
            log.write('!', "Can't read " + text.name + ": " +
                               platform::file_failure(fs, "read", text.name).reason());
            return false;
        case TextStore::too_large:
            log.write('!', "Can't write JAM Base: the text does not fit into " + base_path +
                               jam::kTextFile);
            return false;
        case TextStore::not_written:
            log.write('!', "Can't write JAM Base: " +
                               platform::file_failure(fs, "write", base_path).reason());
            return false;
    }
    const uint32_t active = base_header_field(base_header, jam::base::kActiveMessages);
    set_base_header_field(base_header, jam::base::kActiveMessages, active + 1);
    return true;
}

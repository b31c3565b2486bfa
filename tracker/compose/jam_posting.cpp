#include "tracker/compose/jam_posting.h"

#include <memory>
#include <optional>

#include "tracker/compose/jam_format.h"
#include "tracker/compose/jam_time.h"
#include "tracker/compose/message_writer.h"

namespace {

using platform::OpenMode;

constexpr char kCantOpen[] = "Can't Open JAM Base";
constexpr char kCantWrite[] = "Can't write JAM Base";

bool write_all(platform::File& file, const std::string& data) {
    return file.write(data.data(), data.size());
}

// Appends the text to the .jdt file; its offset there, or nothing.
std::optional<uint32_t> append_text(platform::File& text_file, const std::string& text) {
    const std::optional<uint64_t> offset = text_file.size();
    const bool written = offset && write_all(text_file, text);
    if (!text_file.close() || !written)
        return std::nullopt;
    return static_cast<uint32_t>(*offset);
}

bool append_header(platform::File& header_file, uint64_t at, const std::string& record) {
    return header_file.seek(at) && write_all(header_file, record);
}

bool append_index_record(platform::File& index_file, uint32_t header_offset) {
    const bool written = write_all(index_file, encode_jam_index_record(header_offset));
    return index_file.close() && written;
}

}  // namespace

bool post_jam_message(Tracker& t, const std::string& base_path, platform::File& header_file,
                      JamBaseHeader& base_header, const std::string& text,
                      const JamMessageFields& fields) {
    platform::FileSystem& fs = t.env.fs;
    const std::optional<uint64_t> header_at = header_file.size();
    std::unique_ptr<platform::File> index_file =
        fs.open(base_path + jam::kIndexFile, OpenMode::append);
    if (!index_file) {
        t.log.write('!', kCantOpen);
        return false;
    }
    const std::optional<uint64_t> index_size = index_file->size();
    std::unique_ptr<platform::File> text_file =
        fs.open(base_path + jam::kTextFile, OpenMode::append);
    if (!text_file) {
        t.log.write('!', kCantOpen);
        return false;
    }
    if (!header_at || !index_size) {
        t.log.write('!', kCantWrite);
        return false;
    }

    JamPlacement placement;
    placement.date = jam_now(t.env.clock);
    placement.message_number = static_cast<uint32_t>(*index_size / jam::kIndexRecordSize) +
                               base_header_field(base_header, jam::base::kBaseMessageNumber);
    placement.text_length = static_cast<uint32_t>(text.size());
    const std::optional<uint32_t> text_offset = append_text(*text_file, text);
    if (!text_offset) {
        t.log.write('!', kCantWrite);
        return false;
    }
    placement.text_offset = *text_offset;
    placement.serial = next_serial(t);

    const auto header_offset = static_cast<uint32_t>(*header_at);
    if (!append_header(header_file, *header_at, encode_jam_message(fields, placement)) ||
        !append_index_record(*index_file, header_offset)) {
        t.log.write('!', kCantWrite);
        return false;
    }
    const uint32_t active = base_header_field(base_header, jam::base::kActiveMessages);
    set_base_header_field(base_header, jam::base::kActiveMessages, active + 1);
    return true;
}

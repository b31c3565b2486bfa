#include "tracker/compose/jam_posting.h"

#include <memory>
#include <optional>

#include "formats/jam_format.h"
#include "tracker/compose/jam_time.h"
#include "tracker/compose/message_writer.h"

namespace {

using platform::OpenMode;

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

// The .jdx and .jdt files, open for appending and created when missing.
struct AppendedFiles {
    std::unique_ptr<platform::File> index;
    std::unique_ptr<platform::File> text;
};

std::optional<AppendedFiles> open_appended_files(platform::FileSystem& fs,
                                                 const std::string& base_path) {
    AppendedFiles files;
    files.index = fs.open(base_path + jam::kIndexFile, OpenMode::append);
    if (files.index)
        files.text = fs.open(base_path + jam::kTextFile, OpenMode::append);
    if (!files.index || !files.text)
        return std::nullopt;
    return files;
}

// Text, then header and subfields, then the index record: each only once
// the one before it is complete.
bool store_message(Tracker& t, platform::File& header_file, AppendedFiles& files,
                   const JamBaseHeader& base_header, const std::string& text,
                   const JamMessageFields& fields) {
    const std::optional<uint64_t> header_at = header_file.size();
    const std::optional<uint64_t> index_size = files.index->size();
    if (!header_at || !index_size)
        return false;
    JamPlacement placement;
    placement.date = jam_now(t.env.clock);
    placement.message_number = static_cast<uint32_t>(*index_size / jam::kIndexRecordSize) +
                               base_header_field(base_header, jam::base::kBaseMessageNumber);
    placement.text_length = static_cast<uint32_t>(text.size());
    const std::optional<uint32_t> text_offset = append_text(*files.text, text);
    if (!text_offset)
        return false;
    placement.text_offset = *text_offset;
    placement.serial = next_serial(t);
    return append_header(header_file, *header_at, encode_jam_message(fields, placement)) &&
           append_index_record(*files.index, static_cast<uint32_t>(*header_at));
}

}  // namespace

bool post_jam_message(Tracker& t, const std::string& base_path, platform::File& header_file,
                      JamBaseHeader& base_header, const std::string& text,
                      const JamMessageFields& fields) {
    std::optional<AppendedFiles> files = open_appended_files(t.env.fs, base_path);
    if (!files) {
        t.log.write('!', "Can't Open JAM Base");
        return false;
    }
    if (!store_message(t, header_file, *files, base_header, text, fields)) {
        t.log.write('!', "Can't write JAM Base");
        return false;
    }
    const uint32_t active = base_header_field(base_header, jam::base::kActiveMessages);
    set_base_header_field(base_header, jam::base::kActiveMessages, active + 1);
    return true;
}

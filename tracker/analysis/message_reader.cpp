#include "tracker/analysis/message_reader.h"

#include <limits>
#include <string>
#include <vector>

#include "tracker/analysis/address_derivation.h"
#include "tracker/analysis/body_scanner.h"
#include "tracker/analysis/control_lines.h"
#include "tracker/analysis/uue_line.h"

namespace {

constexpr size_t kReadChunk = 64 * 1024;

// Up to `size` bytes from the file's position; a read error ends the data
// there, as the end of the file does.
std::string read_up_to(platform::File& file, size_t size) {
    std::string bytes(size, '\0');
    const long got = file.read(bytes.data(), size);
    bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return bytes;
}

void count_uue_line(MessageState& message) {
    // Saturates: a huge UUE message must not wrap round to look clean.
    if (message.uue_count < std::numeric_limits<uint16_t>::max())
        ++message.uue_count;
}

// A text line clears the no-text flag and may be a UUE line.
void analyse_line(Tracker& t, MessageState& message, const std::string& line) {
    if (line[0] == kControlLineMark) {
        read_control_line(t, message, line);
        return;
    }
    message.no_text = false;
    if (looks_uue_encoded(line))
        count_uue_line(message);
}

// Reads the body in chunks up to its end, handing every line to the
// analysis. Returns the offset right after the body.
uint64_t scan_body(Tracker& t, MessageState& message, uint64_t body_start) {
    BodyScanner scanner([&](const std::string& line) { analyse_line(t, message, line); });
    std::vector<char> chunk(kReadChunk);
    uint64_t position = body_start;
    while (!scanner.body_over()) {
        const long got = message.file->read(chunk.data(), chunk.size());
        if (got <= 0)
            break;
        position += scanner.feed(std::string_view(chunk.data(), static_cast<size_t>(got)));
    }
    scanner.finish();
    return position;
}

}  // namespace

bool analyse_message(Tracker& t, MessageState& message) {
    message = MessageState{};
    message.file = t.env.fs.open(t.message_path, platform::OpenMode::read_write);
    if (!message.file) {
        t.log.write('!', "Can't open this message");
        return false;
    }
    // A file shorter than the header reads as far as it goes, the rest zero.
    const std::string header_bytes = read_up_to(*message.file, stored_message::kHeaderSize);
    message.header = decode_message_header(header_bytes);
    const uint64_t body_end = scan_body(t, message, header_bytes.size());
    // The actions expect the file where a byte-by-byte read of the body
    // would have left it.
    message.file->seek(body_end);
    derive_addresses(t, message);
    return true;
}

void close_message(MessageState& message) {
    if (!message.message_closed && message.file)
        message.file->close();
    message.file.reset();
    message.message_closed = true;
}

/*
 * Finds the kind of a file from one of three sources: a word of the command line, the extension of
 * a name, or the first bytes. The three do not call each other; the name and the content give
 * ViewKind::unknown when nothing fits, so a caller can try the next source. Content can tell only
 * configuration, JAM header, packet and stored message; an index or a flow file needs its name or
 * a word.
 */
#include "viewer/file_kind.h"

#include <string>

#include "common/ascii.h"
#include "formats/config_files.h"
#include "formats/jam_format.h"
#include "formats/packet.h"
#include "formats/stored_message.h"
#include "platform/byte_fields.h"
#include "platform/path.h"

namespace {

struct KindWord {
    const char* word;
    ViewKind kind;
};

// Long and short words share one table, while kind_word gives back the long ones.
// ViewKind::unknown has no entry, so it cannot be asked for.
constexpr KindWord kWords[] = {
    {"message", ViewKind::message},   {"msg", ViewKind::message},
    {"packet", ViewKind::packet},     {"pkt", ViewKind::packet},
    {"index", ViewKind::node_index},  {"ndx", ViewKind::node_index},
    {"jam", ViewKind::jam},           {"config", ViewKind::config},
    {"outbound", ViewKind::outbound}, {"flow", ViewKind::flow},
};

bool starts_with(std::string_view bytes, std::string_view prefix) {
    // substr clips, so bytes shorter than the prefix compare unequal.
    return bytes.substr(0, prefix.size()) == prefix;
}

// A NUL within the field and printable bytes before it.
bool is_text_field(std::string_view bytes, size_t offset, size_t width) {
    // `offset` must lie within the bytes or substr throws; looks_like_message tests the size first
    // for this reason.
    const std::string_view field = bytes.substr(offset, width);
    // What follows the NUL is ignored, and a field that starts with NUL passes as empty.
    const size_t nul = field.find('\0');
    if (nul == std::string_view::npos)
        return false;
    for (size_t i = 0; i < nul; ++i) {
        // Without the cast, letters above 0x7F would be negative where char is signed, and names
        // in national alphabets would fail.
        if (static_cast<unsigned char>(field[i]) < 0x20)
            return false;
    }
    return true;
}

bool looks_like_packet(std::string_view bytes) {
    // Header and terminator are the least a packet can have, and this size keeps both reads below
    // within the bytes.
    if (bytes.size() < packet::kHeaderSize + packet::kTerminatorSize)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const uint16_t first_message = platform::get_u16(p + packet::kHeaderSize);
    // The type word alone would match too much, so the word after the header must also begin a
    // packed message or be the 0 that ends an empty packet.
    return platform::get_u16(p + packet::kPacketType) == packet::kType2 &&
           (first_message == packet::kPackedMessageType || first_message == 0);
}

bool looks_like_message(std::string_view bytes) {
    using namespace stored_message;
    return bytes.size() >= kHeaderSize && is_text_field(bytes, kFromName, kNameSize) &&
           is_text_field(bytes, kToName, kNameSize) &&
           is_text_field(bytes, kDateTime, kDateTimeSize);
}

}  // namespace

std::optional<ViewKind> kind_from_word(std::string_view word) {
    for (const KindWord& w : kWords) {
        if (word == w.word)
            return w.kind;
    }
    return std::nullopt;
}

ViewKind kind_from_name(std::string_view path) {
    const platform::PathParts parts = platform::split_path(path);
    // The extension includes its dot, so in ".OUT" the flavour letter is at index 1.
    const std::string ext = ascii_upper(parts.extension);
    if (ext == ".MSG")
        return ViewKind::message;
    if (ext == ".PKT")
        return ViewKind::packet;
    if (ext == ".NDX")
        return ViewKind::node_index;
    if (ext == ".JHR" || ext == ".JDT" || ext == ".JDX" || ext == ".JLR")
        return ViewKind::jam;
    if (ext == ".CFG" || ext == ".AKA" || ext == ".MSK" || ext == ".DMN")
        return ViewKind::config;
    // Netmail packets and flow files carry the flavour in the extension.
    if (ext.size() == 4 && std::string_view("OIDCH").find(ext[1]) != std::string_view::npos &&
        ext.substr(2) == "UT")
        return ViewKind::packet;
    // The plain flavour is F here and O for packets: ".flo" is a flow file and ".out" a packet,
    // but ".olo" and ".fut" are neither.
    if (ext.size() == 4 && std::string_view("FIDCH").find(ext[1]) != std::string_view::npos &&
        ext.substr(2) == "LO")
        return ViewKind::flow;
    return ViewKind::unknown;
}

// Exact signatures are tried before the looser tests of layout. Among those, the packet with its
// two fixed words goes before the message, which has only text fields to go by.
ViewKind kind_from_content(std::string_view bytes) {
    if (starts_with(bytes,
                    std::string_view(config_format::kSignature, config_format::kSignatureSize)))
        return ViewKind::config;
    if (starts_with(bytes, std::string_view(reinterpret_cast<const char*>(jam::kSignature),
                                            jam::kSignatureSize)))
        return ViewKind::jam;
    if (looks_like_packet(bytes))
        return ViewKind::packet;
    if (looks_like_message(bytes))
        return ViewKind::message;
    return ViewKind::unknown;
}

// Each word returned for a known kind must also stand in kWords, or --kind would refuse a word the
// viewer itself writes.
const char* kind_word(ViewKind kind) {
    switch (kind) {
        case ViewKind::message:
            return "message";
        case ViewKind::packet:
            return "packet";
        case ViewKind::node_index:
            return "index";
        case ViewKind::jam:
            return "jam";
        case ViewKind::config:
            return "config";
        case ViewKind::outbound:
            return "outbound";
        case ViewKind::flow:
            return "flow";
        case ViewKind::unknown:
            break;
    }
    return "unknown";
}

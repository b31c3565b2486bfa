#include "formats/outbound_names.h"

#include <string>

namespace {

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// There is no overflow check: the callers pass eight digits at most, which just fill 32 bits.
std::optional<uint32_t> hex_number(std::string_view digits) {
    if (digits.empty())
        return std::nullopt;
    uint32_t value = 0;
    for (const char c : digits) {
        const char d = lower(c);
        uint32_t v = 0;
        if (d >= '0' && d <= '9')
            v = static_cast<uint32_t>(d - '0');
        else if (d >= 'a' && d <= 'f')
            v = static_cast<uint32_t>(d - 'a' + 10);
        else
            return std::nullopt;
        value = value * 16 + v;
    }
    return value;
}

std::string lower_text(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = lower(c);
    return out;
}

// The letters packets and flow files share. The normal flavour differs, 'o' for packets and 'f'
// for flow files, so the caller tests it separately: "cut" is accepted, "fut" is not.
bool is_flavour(char c) {
    return c == 'i' || c == 'd' || c == 'c' || c == 'h';
}

// Lower-case hexadecimal digits, zeros in front up to `digits`.
std::string hex(unsigned value, size_t digits) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    do {
        text.insert(text.begin(), kDigits[value % 16]);
        value /= 16;
    } while (value != 0);
    if (text.size() < digits)
        text.insert(0, digits - text.size(), '0');
    return text;
}

}  // namespace

std::string outbound_extension(OutboundFileKind kind, char flavour) {
    const char letter = lower(flavour);
    switch (kind) {
        case OutboundFileKind::netmail_packet:
            return std::string(".") + (is_flavour(letter) ? letter : 'o') + "ut";
        case OutboundFileKind::flow_file:
            return std::string(".") + (is_flavour(letter) ? letter : 'f') + "lo";
        case OutboundFileKind::request:
            return outbound::kRequestExtension;
        case OutboundFileKind::busy:
            return outbound::kBusyExtension;
        case OutboundFileKind::second_busy:
            return outbound::kSecondBusyExtension;
        case OutboundFileKind::packet:
            break;
    }
    return outbound::kListedPacketExtension;
}

std::string node_file_stem(uint16_t net, uint16_t node) {
    return hex(net, 4) + hex(node, 4);
}

std::string point_file_stem(uint16_t point) {
    return hex(point, 8);
}

std::string point_directory_name(uint16_t net, uint16_t node) {
    return node_file_stem(net, node) + outbound::kPointDirectoryExtension;
}

std::string zone_directory_name(std::string_view plain_name, uint16_t zone) {
    return std::string(plain_name) + "." + hex(zone, 3);
}

std::optional<OutboundName> parse_outbound_name(std::string_view name) {
    if (name.size() != 12 || name[8] != '.')
        return std::nullopt;
    const std::optional<uint32_t> number = hex_number(name.substr(0, 8));
    if (!number)
        return std::nullopt;
    // The size test above makes this exactly three characters, so ext[0] and substr(1) below
    // exist.
    const std::string ext = lower_text(name.substr(9));
    OutboundName out;
    out.number = *number;
    if (ext == "req") {
        out.kind = OutboundFileKind::request;
    } else if (ext == "bsy") {
        out.kind = OutboundFileKind::busy;
    } else if (ext == "csy") {
        out.kind = OutboundFileKind::second_busy;
    } else if (ext == "pkt") {
        out.kind = OutboundFileKind::packet;
    } else if (ext.substr(1) == "ut" && (ext[0] == 'o' || is_flavour(ext[0]))) {
        out.kind = OutboundFileKind::netmail_packet;
        out.flavour = ext[0];
    } else if (ext.substr(1) == "lo" && (ext[0] == 'f' || is_flavour(ext[0]))) {
        out.kind = OutboundFileKind::flow_file;
        out.flavour = ext[0];
    } else {
        return std::nullopt;
    }
    return out;
}

std::optional<uint32_t> parse_point_directory(std::string_view name) {
    if (name.size() != 12 || name[8] != '.' || lower_text(name.substr(9)) != "pnt")
        return std::nullopt;
    return hex_number(name.substr(0, 8));
}

std::optional<uint16_t> zone_of_directory(std::string_view plain_name, std::string_view name) {
    // The plain name must match in case too, and the size leaves room for exactly three digits.
    if (name.size() != plain_name.size() + 4 || name.substr(0, plain_name.size()) != plain_name ||
        name[plain_name.size()] != '.')
        return std::nullopt;
    const std::optional<uint32_t> zone = hex_number(name.substr(plain_name.size() + 1));
    if (!zone)
        return std::nullopt;
    // Three hexadecimal digits reach 0xFFF at most, so the narrowing loses nothing.
    return static_cast<uint16_t>(*zone);
}

const char* flavour_name(char letter) {
    switch (lower(letter)) {
        case 'i':
            return "immediate";
        case 'd':
            return "direct";
        case 'c':
            return "crash";
        case 'h':
            return "hold";
        default:
            return "normal";
    }
}

NetAddress outbound_name_address(NetAddress directory, const OutboundName& name,
                                 bool in_point_directory) {
    if (in_point_directory) {
        directory.point = static_cast<uint16_t>(name.number);
    } else {
        directory.net = static_cast<uint16_t>(name.number >> 16);
        directory.node = static_cast<uint16_t>(name.number & 0xFFFF);
    }
    return directory;
}

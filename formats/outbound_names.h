// Reading the names of the mailer's outbound tree (BinkleyStyle): which
// address a file is for and what it is. The tracker builds these names
// (zone directory "out.002", "12340005.cut", "12340005.pnt/00000007.flo");
// tools that show the tree read them back here.
#ifndef VORELIN_FORMATS_OUTBOUND_NAMES_H
#define VORELIN_FORMATS_OUTBOUND_NAMES_H

#include <cstdint>
#include <optional>
#include <string_view>

enum class OutboundFileKind {
    netmail_packet,  // .out, .iut, .dut, .cut, .hut
    flow_file,       // .flo, .ilo, .dlo, .clo, .hlo
    request,         // .req
    busy,            // .bsy
    second_busy,     // .csy
    packet,          // .pkt, listed in a flow file
};

struct OutboundName {
    uint32_t number = 0;  // net and node (net in the high half), or a point
    OutboundFileKind kind = OutboundFileKind::netmail_packet;
    char flavour = 0;  // 'o'/'f', 'i', 'd', 'c', 'h' for packets and flow files
};

// "12340005.cut" and "00000007.flo" (hexadecimal digits of either case,
// extension of any case); nothing for any other name.
std::optional<OutboundName> parse_outbound_name(std::string_view file_name);

// The net and node of a point directory "12340005.pnt".
std::optional<uint32_t> parse_point_directory(std::string_view name);

// The zone of a zone directory "out.01f" beside the plain directory "out".
std::optional<uint16_t> zone_of_directory(std::string_view plain_name, std::string_view name);

// "normal", "immediate", "direct", "crash", "hold" for a flavour letter.
const char* flavour_name(char letter);

#endif

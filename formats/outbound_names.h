// The names of the mailer's outbound tree (BinkleyStyle), made and read in
// one place: zone directory "out.002", "12340005.cut",
// "12340005.pnt/00000007.flo". The tracker makes them; tools that show the
// tree read them back.
#ifndef VORELIN_FORMATS_OUTBOUND_NAMES_H
#define VORELIN_FORMATS_OUTBOUND_NAMES_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/net_address.h"

namespace outbound {

inline constexpr char kBusyExtension[] = ".bsy";        // held by whoever writes the files
inline constexpr char kSecondBusyExtension[] = ".csy";  // the mailer's
inline constexpr char kAnyBusyExtension[] = ".?sy";     // either, as a search pattern
inline constexpr char kRequestExtension[] = ".req";
inline constexpr char kListedPacketExtension[] = ".pkt";
inline constexpr char kPointDirectoryExtension[] = ".pnt";

}  // namespace outbound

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

// The extension of a netmail packet (".out", ".cut", ...) or a flow file
// (".flo", ".clo", ...): the flavour letter 'i', 'd', 'c' or 'h', and any
// other for the normal flavour; the fixed one of every other kind.
std::string outbound_extension(OutboundFileKind kind, char flavour);

// "12340005": the stem of a node's files, net and node in hexadecimal.
std::string node_file_stem(uint16_t net, uint16_t node);

// "00000007": the stem of a point's files in its node's point directory.
std::string point_file_stem(uint16_t point);

// "12340005.pnt": the directory of a node's points.
std::string point_directory_name(uint16_t net, uint16_t node);

// "out.002": the directory of a zone beside the plain directory "out".
std::string zone_directory_name(std::string_view plain_name, uint16_t zone);

// "12340005.cut" and "00000007.flo" (hexadecimal digits of either case,
// extension of any case); nothing for any other name.
std::optional<OutboundName> parse_outbound_name(std::string_view file_name);

// The system that `name` stands for, found in a zone directory of
// `directory`'s zone or, `in_point_directory`, in the point directory of
// the node `directory`.
NetAddress outbound_name_address(NetAddress directory, const OutboundName& name,
                                 bool in_point_directory);

// The net and node of a point directory "12340005.pnt".
std::optional<uint32_t> parse_point_directory(std::string_view name);

// The zone of a zone directory "out.01f" beside the plain directory "out".
std::optional<uint16_t> zone_of_directory(std::string_view plain_name, std::string_view name);

// "normal", "immediate", "direct", "crash", "hold" for a flavour letter.
const char* flavour_name(char letter);

#endif

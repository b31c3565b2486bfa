// Prints a Type-2 packet the way the demo shows stored messages: the
// packet's addresses, then each message's heading and text, control lines
// shown with @ in place of their 0x01.
//
//   show_packet <packet>
#include <cstdio>
#include <string>

#include "formats/packet.h"
#include "platform/file_system.h"

namespace {

// A point is shown only when it isn't 0: 2:5020/200.5, but 2:5020/1 for a node.
std::string address_text(const NetAddress& a) {
    std::string text =
        std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" + std::to_string(a.node);
    return a.point == 0 ? text : text + "." + std::to_string(a.point);
}

std::string read_whole(const std::string& path) {
    std::string bytes;
    auto file = platform::posix_file_system().open(path, platform::OpenMode::read);
    if (!file)
        return bytes;
    char chunk[65536];
    for (auto n = file->read(chunk, sizeof chunk); n && *n > 0; n = file->read(chunk, sizeof chunk))
        bytes.append(chunk, *n);
    return bytes;
}

// Prints a line at each '\r' or '\n', so an empty line in the message still shows as a bare
// prefix, and a "\r\n" pair shows one extra empty line.
void show_text(const std::string& text) {
    std::string line;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            std::printf("  | %s\n", line.c_str());
            line.clear();
        } else {
            line += c == '\x01' ? '@' : c;
        }
    }
    // Text that doesn't end in a line break still has its last line pending here.
    if (!line.empty())
        std::printf("  | %s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: show_packet <packet>\n");
        return 1;
    }
    const std::string bytes = read_whole(argv[1]);
    // This check has to come before decoding, which needs a full header's worth of bytes.
    if (bytes.size() < packet::kHeaderSize) {
        std::fprintf(stderr, "show_packet: %s is no packet\n", argv[1]);
        return 1;
    }
    const PacketHeader header = decode_packet_header(bytes);
    std::printf("=== %s: packet from %s to %s\n", argv[1], address_text(header.origin).c_str(),
                address_text(header.destination).c_str());
    size_t offset = packet::kHeaderSize;
    PackedMessage m;
    PacketRead read;
    // The offset starts just past the packet header and is carried from one message to the next;
    // any result but message ends the loop.
    while ((read = read_packed_message(bytes, offset, m)) == PacketRead::message) {
        const PackedHeading& h = m.heading;
        std::printf("--- message\n");
        std::printf("  From    : %s, %u/%u\n", h.from_name.c_str(), h.orig_net, h.orig_node);
        std::printf("  To      : %s, %u/%u\n", h.to_name.c_str(), h.dest_net, h.dest_node);
        std::printf("  Subject : %s\n", h.subject.c_str());
        std::printf("  Date    : %s\n", h.date.c_str());
        std::printf("  Attrs   : 0x%04x\n", h.attributes);
        show_text(m.text);
    }
    // The complete messages have been printed by now; only the exit code and this line tell that
    // the packet was cut short.
    if (read == PacketRead::incomplete) {
        std::printf("!!! the packet ends in the middle of a message\n");
        return 1;
    }
    return 0;
}

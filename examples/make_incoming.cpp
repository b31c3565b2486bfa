// Writes the mail that the example node's mailer has just received: two
// Type-2 packets of netmail for systems the node sends to, and the file
// that one of the messages attaches. `make demo` runs it before it unpacks
// the packets with /U.
//
//   make_incoming <inbound directory>
#include <cstdio>
#include <string>

#include "formats/packet.h"
#include "platform/file_system.h"

namespace {

// Attribute bits for the messages below. packed() copies the word into the heading unchanged, so
// bits for one message can be combined with |.
constexpr uint16_t kCrash = 0x0002;
constexpr uint16_t kFileAttached = 0x0010;
const NetAddress kDemoNode{2, 5020, 100, 0};

// One message before packing. The texts are borrowed pointers, which string literals satisfy, and
// text uses '\n' line ends that packed() turns into '\r'.
struct Incoming {
    NetAddress from;
    NetAddress to;
    const char* from_name;
    const char* to_name;
    const char* subject;
    uint16_t attributes;
    const char* msgid;
    const char* text;
};

// The point is left out on purpose, since INTL holds zone:net/node only and a point travels in its
// own FMPT or TOPT line.
std::string address_text(const NetAddress& a) {
    return std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" + std::to_string(a.node);
}

// One packed message: the heading, the control lines a netmail carries
// (INTL, FMPT/TOPT for points, MSGID), the text, NUL.
std::string packed(const Incoming& m) {
    // The heading has room for net and node only, so the zones and points follow as control lines
    // in the text.
    PackedHeading h;
    h.orig_node = m.from.node;
    h.orig_net = m.from.net;
    h.dest_node = m.to.node;
    h.dest_net = m.to.net;
    h.attributes = m.attributes;
    h.date = "14 Dec 26  18:30:00";
    h.from_name = m.from_name;
    h.to_name = m.to_name;
    h.subject = m.subject;
    // INTL names the destination first and the origin second: the hub's message to Anna starts
    // with "INTL 2:5030/1 2:5020/1".
    std::string text = "\x01INTL " + address_text(m.to) + " " + address_text(m.from) + "\r";
    // The literal is split after \x01 because a hex escape takes every hex digit that follows, and
    // the F of FMPT would be read as part of it. The I, T and M of the other control lines are no
    // hex digits.
    if (m.from.point != 0)
        text +=
            "\x01"
            "FMPT " +
            std::to_string(m.from.point) + "\r";
    // For the point 2:5020/200.5 this writes "TOPT 5"; a node, with point 0, gets no such line.
    if (m.to.point != 0)
        text += "\x01TOPT " + std::to_string(m.to.point) + "\r";
    text += "\x01MSGID: " + address_text(m.from) + " " + m.msgid + "\r";
    // Lines of a packed message end in a carriage return, so each '\n' is replaced one for one.
    for (const char* c = m.text; *c != '\0'; ++c)
        text += *c == '\n' ? '\r' : *c;
    // The NUL that ends the message is added as a counted string, because appending the literal
    // "\0" would add nothing.
    return encode_packed_heading(h) + text + std::string(1, '\0');
}

// Builds a whole packet: header, messages in the order given, terminator. The packet's origin is
// independent of the messages' senders, so the hub can pass on mail that Ivan wrote.
std::string packet_of(const NetAddress& from, std::initializer_list<Incoming> messages) {
    PacketHeader header;
    header.origin = from;
    header.destination = kDemoNode;
    header.year = 2026;
    // Months count from 0 in the packet header, so 11 is December, the same month as in the date
    // text of each message.
    header.month = 11;
    header.day = 14;
    header.hour = 18;
    header.minute = 31;
    std::string bytes = encode_packet_header(header);
    for (const Incoming& m : messages)
        bytes += packed(m);
    // The size is passed explicitly so that zero bytes in the terminator are kept.
    return bytes + std::string(packet::kTerminator, packet::kTerminatorSize);
}

// An existing file is replaced. The result of close counts too, so data that fails to reach the
// file at the end is reported as a failure.
bool write_file(const std::string& path, const std::string& bytes) {
    auto file = platform::posix_file_system().open(path, platform::OpenMode::create_truncate);
    if (file && file->write(bytes.data(), bytes.size()) && file->close())
        return true;
    std::fprintf(stderr, "make_incoming: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_incoming <inbound directory>\n");
        return 1;
    }
    const std::string dir = argv[1];
    const NetAddress hub{2, 5020, 1, 0};
    const NetAddress anna{2, 5030, 1, 0};
    const NetAddress ivan{2, 5030, 7, 0};
    const NetAddress olgas_point{2, 5020, 200, 5};

    const std::string from_hub =
        packet_of(hub, {{hub, anna, "Boris Hubov", "Anna Kuznetsova", "Tver segment", 0, "6a1f0001",
                         "Anna, the Tver segment is in this week's list.\nBoris\n"},
                        {ivan, hub, "Ivan Petrov", "Boris Hubov", "Mailer down", kCrash, "6a1f0002",
                         "Boris, my mailer answers no more, please call me.\nIvan\n"}});
    // The second message attaches a file: its subject is the file's name and must match the name
    // written to the inbound directory below.
    const std::string from_anna =
        packet_of(anna, {{anna, olgas_point, "Anna Kuznetsova", "Pavel Smirnov", "Welcome, point",
                          0, "6a1f0003", "Pavel, welcome to FidoNet!\nAnna\n"},
                         {anna, hub, "Anna Kuznetsova", "Boris Hubov", "tver.a48", kFileAttached,
                          "6a1f0004", "The segment of our net for this week.\n"}});

    // The && chain stops at the first file that can't be written, leaving those already written in
    // place, and the exit code becomes 1.
    const bool written = write_file(dir + "/6a1f0a01.pkt", from_hub) &&
                         write_file(dir + "/6a1f0a02.pkt", from_anna) &&
                         write_file(dir + "/tver.a48",
                                    ",8,Tver_New_Node,Tver,Nina_Orlova,"
                                    "7-082-0000008,9600,CM,IBN\r\n");
    return written ? 0 : 1;
}

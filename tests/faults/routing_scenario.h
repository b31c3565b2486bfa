// A small node that routes mail every way the tracker can: a packet
// unpacked with /U, then MOVE, COPY, BOUNCE, FORWARD, PACK, PACKPKT, ATTACH,
// a JAM posting and DELETE. Each input message carries a mark of its own in
// its subject and text, so that a test can find it again wherever it went,
// and say of each whether it is still in place, delivered, or lost, and
// whether every file it left is whole.
#ifndef VORELIN_TESTS_FAULTS_ROUTING_SCENARIO_H
#define VORELIN_TESTS_FAULTS_ROUTING_SCENARIO_H

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/config_files.h"
#include "formats/jam_format.h"
#include "formats/packet.h"
#include "formats/stored_message.h"
#include "platform/byte_fields.h"
#include "testing/message_builder.h"
#include "testing/packet_builder.h"
#include "tests/support/node_dir.h"

namespace testsupport {

using testkit::MessageBuilder;

// How one input message leaves the node.
enum class Route { move, copy_and_pack, bounce, forward, pack, pack_listed, attach, post };

// One row of the table that drives the scenario. `route` picks the script that handles the message
// and the test that `delivered` applies, and `mark` is what those tests search for. The attach
// row's mark is also the name of the file sent, so its subject, its file in `files` and the flow
// line all agree on "m7.txt".
struct RoutedMessage {
    Route route;
    std::string mark;  // in the subject and the text
    bool in_packet;    // arrives in the inbound packet, not as a stored message
};

// The order here numbers the stored messages and sets the order of the scripts. No mark may
// contain another row's INSUBJ word, or two scripts would claim one message: this is why the sixth
// mark says "pktlisting" and not a word with "packing" in it, which is the fifth row's word.
inline const std::vector<RoutedMessage>& routed_messages() {
    static const std::vector<RoutedMessage> messages = {
        {Route::move, "moving-m1", false},     {Route::copy_and_pack, "copying-m2", false},
        {Route::bounce, "bouncing-m3", false}, {Route::forward, "forwarding-m4", false},
        {Route::pack, "packing-m5", true},     {Route::pack_listed, "pktlisting-m6", false},
        {Route::attach, "m7.txt", false},      {Route::post, "posting-m8", true},
    };
    return messages;
}

// Input messages are addressed to this name; what the tracker makes from
// them is not, so a rerun routes each input once more at most.
inline constexpr char kInputAddressee[] = "Router";

// The part of a route's script that follows its TONAME line. MOVE alone has no DELETE after it;
// the other routes hand something over first and delete the input last, so a run that stops
// between the two leaves the message both delivered and in place, not lost.
inline std::string routing_script(Route route) {
    switch (route) {
        case Route::move:
            return "INSUBJ moving\nMOVE out\n";
        case Route::copy_and_pack:
            return "INSUBJ copying\nCOPY copies\nPACK n 1:234/56\nDELETE\n";
        case Route::bounce:
            return "INSUBJ bouncing\nBOUNCE bounce.tpl\nDELETE\n";
        case Route::forward:
            return "INSUBJ forwarding\nFORWARD 2:5020/100.1 fwd.tpl Sysop\nDELETE\n";
        case Route::pack:
            return "INSUBJ packing\nPACK n 1:234/56\nDELETE\n";
        case Route::pack_listed:
            return "INSUBJ pktlisting\nPACKPKT n 1:234/56\nDELETE\n";
        case Route::attach:
            return "ATT\nATTACH n 1:234/56\nDELETE\n";
        case Route::post:
            return "INSUBJ posting\nWRITETOJAMECHO jam/local \"Robot\" 2:5020/100 \"All\" "
                   "notice.tpl \"~HS\"\nDELETE\n";
    }
    // Reached only with a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new route gets no script.
    return "";
}

// Stored and packed inputs share this text. The control lines come first, each opened by byte 1
// and closed by CR, and the mark in the MSGID gives each input an identity of its own. The checks
// search for the line "Text of <mark>" with its CR, so a change of wording here must be made in
// `in_packet`, `stored_as` and `times_delivered` too.
inline std::string input_text(const RoutedMessage& m) {
    return "\x01INTL 1:234/56 2:5020/200\r\x01MSGID: 2:5020/200 " + m.mark + "\rText of " + m.mark +
           "\r";
}

// Holds just the rows marked `in_packet`, "packing-m5" and "posting-m8". The packet travels from
// 2:5020/200 to 2:5020/100, while the messages inside are addressed to 1:234/56, as the stored
// ones are.
inline std::string inbound_packet() {
    const NetAddress sender{2, 5020, 200, 0};
    testkit::PacketBuilder packet(sender, NetAddress{2, 5020, 100, 0});
    for (const RoutedMessage& m : routed_messages()) {
        if (!m.in_packet)
            continue;
        PackedHeading p = testkit::packed_heading(sender, NetAddress{1, 234, 56, 0});
        p.to_name = kInputAddressee;
        p.subject = m.mark;
        packet.message(p, input_text(m));
    }
    return packet.bytes();
}

// Lays out the node: configuration, scripts, templates, the attached file,
// the stored input messages and the inbound packet.
inline void lay_out_routing_node(NodeDir& node) {
    node.config.log_mask = 0xFFFF & ~0x0080;  // all but debug
    node.config.attach_dir = "files";
    node.index.push_back(IndexRecord{1, 234, 56, 0});
    node.index.push_back(IndexRecord{2, 5020, 200, 0});
    for (const char* folder : {"out", "copies", "inbound", "jam", "files"})
        std::filesystem::create_directories(node.path() / folder);
    node.scripts.clear();
    for (const RoutedMessage& m : routed_messages()) {
        // The file is named after the enumerator's value: move gives route0.scr and post gives
        // route7.scr. Routes must therefore be unique in the table, or a later row would write
        // over an earlier script.
        const std::string name = "route" + std::to_string(static_cast<int>(m.route)) + ".scr";
        node.scripts.push_back({name});
        node.write(name, std::string("TONAME ") + kInputAddressee + "\n" + routing_script(m.route));
    }
    node.write_config_files();
    node.write("bounce.tpl", "Your message could not be delivered:\n~BT\n");
    node.write("fwd.tpl", "Forwarded by the node.\n");
    node.write("notice.tpl", "A posting.\n");
    node.write("files/m7.txt", "the attached file\n");
    // Counts stored messages only, since rows that arrive by packet are skipped before the
    // increment. The six stored inputs become netmail/1.msg to netmail/6.msg, with "pktlisting-m6"
    // as 5 and "m7.txt" as 6, so the digit in a mark is not always its file number.
    int number = 1;
    for (const RoutedMessage& m : routed_messages()) {
        if (m.in_packet)
            continue;
        MessageBuilder b;
        b.header.to_name = kInputAddressee;
        b.header.subject = m.mark;
        b.from(5020, 200).to(234, 56);
        // The attach script selects by ATT and not by a word in the subject, so this input alone
        // carries the file-attached attribute.
        if (m.route == Route::attach)
            b.attributes(stored_message::kFileAttached);
        b.raw(input_text(m));
        node.write("netmail/" + std::to_string(number++) + ".msg", b.bytes());
    }
    node.write("inbound/00000001.pkt", inbound_packet());
}

// `extension` must be lower case and include its dot, because the names found are lowered before
// they are compared; "A.PKT" matches ".pkt". The result is sorted since a directory is listed in
// no fixed order.
inline std::vector<std::filesystem::path> files_matching(const std::filesystem::path& folder,
                                                         const std::string& extension) {
    std::vector<std::filesystem::path> found;
    // A folder that does not exist yields no entries instead of an exception. `outbound.001` is
    // not created by the layout, so a run that stopped early may well leave none.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        if (entry.is_regular_file() && ext == extension)
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// A file that is missing or cannot be opened reads as an empty string, which `read_jam_base`
// relies on to recognise a base not yet begun. Binary mode keeps CR LF and NUL bytes as they are
// on disk.
inline std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the node holds after a run, read without trusting any of it.
struct NodeContents {
    // `folder` is the name relative to the node, such as "netmail", and tells a moved message from
    // one still waiting. `body` is everything after the stored header, control lines and closing
    // NUL included.
    struct Stored {
        std::string folder;
        StoredMessageHeader header;
        std::string body;
    };
    std::vector<Stored> messages;              // every *.msg of the node's folders
    std::vector<std::string> packed_texts;     // of every message in every packet
    std::vector<std::string> listed_in_flows;  // lines of every flow file
    std::vector<std::string> jam_subjects;     // of every indexed JAM posting
    uint32_t jam_counted = 0;                  // active messages in the base header
    uint32_t jam_indexed = 0;                  // index records that lead to a header
    bool inbound_packet_present = false;
    std::vector<std::string> damage;  // what is not whole, in words
};

// Walks each packet from its header to its terminator. Texts read before a damaged spot stay in
// `packed_texts`, so one broken packet can give both a delivery and an entry in `damage`.
inline void read_packets(const std::filesystem::path& folder, NodeContents& c) {
    for (const char* extension : {".out", ".pkt"}) {
        for (const auto& path : files_matching(folder, extension)) {
            const std::string bytes = file_bytes(path);
            const std::string name = path.filename().string();
            // This minimum also keeps the subtraction of the terminator size further down from
            // wrapping below zero.
            if (bytes.size() < packet::kHeaderSize + packet::kTerminatorSize) {
                c.damage.push_back("packet " + name + " is shorter than a header and terminator");
                continue;
            }
            size_t offset = packet::kHeaderSize;
            PackedMessage m;
            PacketRead read;
            while ((read = read_packed_message(bytes, offset, m)) == PacketRead::message)
                c.packed_texts.push_back(m.text);
            // The reader must stop exactly where the last two bytes begin: bytes left after an
            // early terminator count as damage too. The offset is tested before `compare`, which
            // throws when its position lies beyond the string. The two NULs are built by count
            // because a literal of NULs would convert to an empty string.
            if (read != PacketRead::end || offset != bytes.size() - packet::kTerminatorSize ||
                bytes.compare(offset, 2, std::string(2, '\0')) != 0)
                c.damage.push_back("packet " + name + " does not end with its terminator");
        }
    }
}

// Does no range check of its own: the caller must have made sure that four bytes exist from `at`
// on.
inline uint32_t u32_at(const std::string& bytes, size_t at) {
    return platform::get_u32(reinterpret_cast<const unsigned char*>(bytes.data()) + at);
}

// Every index record must lead to a whole message header with its
// subfields, and its text must lie inside the text file.
inline void read_jam_base(const std::filesystem::path& base, NodeContents& c) {
    // The suffix is joined as text, since the path operator `/` would look for a file inside a
    // folder named after the base.
    const std::string jhr = file_bytes(base.string() + jam::kHeaderFile);
    const std::string jdx = file_bytes(base.string() + jam::kIndexFile);
    const std::string jdt = file_bytes(base.string() + jam::kTextFile);
    // All three files empty or absent means that nothing was posted yet, which is no damage. Once
    // one of them has content, a whole base header is demanded.
    if (jhr.empty() && jdx.empty() && jdt.empty())
        return;
    if (jhr.size() < jam::kBaseHeaderSize || jhr.compare(0, 4, std::string("JAM\0", 4)) != 0) {
        c.damage.push_back("JAM base header missing");
        return;
    }
    if (jdx.size() % jam::kIndexRecordSize != 0)
        c.damage.push_back("JAM index ends in the middle of a record");
    c.jam_counted = u32_at(jhr, jam::base::kActiveMessages);
    // Only complete records are visited; a partial one at the end was reported above and is not
    // read.
    for (size_t i = 0; i + jam::kIndexRecordSize <= jdx.size(); i += jam::kIndexRecordSize) {
        const uint32_t at = u32_at(jdx, i + jam::index_record::kHeaderOffset);
        // Counted before the header is looked at, so a record that leads nowhere is included here
        // and appears in `damage` as well.
        ++c.jam_indexed;
        if (uint64_t{at} + jam::kMessageHeaderSize > jhr.size() ||
            jhr.compare(at, 4, std::string("JAM\0", 4)) != 0) {
            c.damage.push_back("JAM index record " + std::to_string(i / jam::kIndexRecordSize) +
                               " points at no message header");
            continue;
        }
        const uint32_t subfields = u32_at(jhr, at + jam::message::kSubfieldLength);
        const uint32_t text_at = u32_at(jhr, at + jam::message::kTextOffset);
        const uint32_t text_length = u32_at(jhr, at + jam::message::kTextLength);
        // The sums are made in 64 bits because both terms come from the file. In 32 bits a text at
        // 0xFFFFFFF0 with length 0x20 would wrap to 0x10 and seem to lie inside a small text file;
        // widened, it is 0x100000010 and is refused.
        if (uint64_t{at} + jam::kMessageHeaderSize + subfields > jhr.size() ||
            uint64_t{text_at} + text_length > jdt.size()) {
            c.damage.push_back("JAM message " + std::to_string(i / jam::kIndexRecordSize) +
                               " is cut off");
            continue;
        }
        size_t s = at + jam::kMessageHeaderSize;
        const size_t end = s + subfields;
        // `s` never passes `end`, as each length is checked before the step, and each step moves
        // on by at least a subfield header, so the loop ends even on zero lengths. A failed check
        // leaves this loop only; the next index record is still read.
        while (s + jam::kSubfieldHeaderSize <= end) {
            const uint16_t id =
                platform::get_u16(reinterpret_cast<const unsigned char*>(jhr.data()) + s);
            const uint32_t length = u32_at(jhr, s + jam::subfield::kDataLength);
            if (s + jam::kSubfieldHeaderSize + length > end) {
                c.damage.push_back("JAM subfield runs past its message header");
                break;
            }
            if (id == jam::kSubject)
                c.jam_subjects.push_back(jhr.substr(s + jam::kSubfieldHeaderSize, length));
            s += jam::kSubfieldHeaderSize + length;
        }
    }
}

// A stored message ends with the NUL after its text; one the tracker
// composed (a bounce, a forward) ends with its tear line instead.
inline bool whole_message(const std::string& bytes) {
    const std::string tear_end = "netmail tracker for FidoNet-technology networks";
    // The size test comes first so that `back()` has a byte to read and a file cut right after its
    // header is refused. The second size test keeps the start position of the comparison from
    // wrapping on a body shorter than the tear line's ending.
    return bytes.size() > stored_message::kHeaderSize &&
           (bytes.back() == '\0' ||
            (bytes.size() >= tear_end.size() &&
             bytes.compare(bytes.size() - tear_end.size(), tear_end.size(), tear_end) == 0));
}

inline NodeContents read_node(const NodeDir& node) {
    NodeContents c;
    for (const char* folder : {"netmail", "out", "copies"}) {
        for (const auto& path : files_matching(node.path() / folder, ".msg")) {
            const std::string bytes = file_bytes(path);
            const std::string name = std::string(folder) + "/" + path.filename().string();
            // A message that is not whole is left out of `messages`, so it counts neither as in
            // place nor as delivered. A truncated input is thus reported twice, as damage and,
            // unless it was delivered elsewhere, as lost.
            if (!whole_message(bytes)) {
                c.damage.push_back("message " + name + " is not whole");
                continue;
            }
            c.messages.push_back(
                {folder, decode_message_header(bytes), bytes.substr(stored_message::kHeaderSize)});
        }
    }
    read_packets(node.path() / "outbound.001", c);
    for (const auto& path : files_matching(node.path() / "outbound.001", ".flo")) {
        const std::string text = file_bytes(path);
        size_t start = 0;
        // An empty flow file passes with no lines. For "a\r\nb" the loop lists "a", finds no CR LF
        // after "b", reports the file and does not list "b", so a half-written line never counts
        // as a delivery.
        while (start < text.size()) {
            const size_t end = text.find("\r\n", start);
            if (end == std::string::npos) {
                c.damage.push_back("flow file " + path.filename().string() + " ends mid-line");
                break;
            }
            c.listed_in_flows.push_back(text.substr(start, end - start));
            start = end + 2;
        }
    }
    read_jam_base(node.path() / "jam/local", c);
    c.inbound_packet_present = node.exists("inbound/00000001.pkt");
    return c;
}

inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// While the inbound packet exists, its messages count as in place whatever else was made from
// them. Otherwise folder, addressee and subject must all match: a moved message keeps name and
// subject but lies in `out`, and a bounce or forward lies in `netmail` under another name.
inline bool still_in_place(const NodeContents& c, const RoutedMessage& m) {
    if (m.in_packet && c.inbound_packet_present)
        return true;
    for (const auto& s : c.messages)
        if (s.folder == "netmail" && s.header.to_name == kInputAddressee &&
            s.header.subject == m.mark)
            return true;
    return false;
}

inline bool in_packet(const NodeContents& c, const std::string& mark) {
    for (const std::string& text : c.packed_texts)
        if (contains(text, "Text of " + mark + "\r"))
            return true;
    return false;
}

// Finds the mark in the text and does not look at the subject, so a bounce or forward is
// recognised by the original text it quotes, whatever its own subject says.
inline bool stored_as(const NodeContents& c, const std::string& folder, const std::string& to_name,
                      const std::string& mark) {
    for (const auto& s : c.messages)
        if (s.folder == folder && s.header.to_name == to_name &&
            contains(s.body, "Text of " + mark + "\r"))
            return true;
    return false;
}

inline bool listed(const NodeContents& c, const std::string& part) {
    for (const std::string& line : c.listed_in_flows)
        if (contains(line, part))
            return true;
    return false;
}

// Tests the final result of each route. The extra copy that copy_and_pack leaves in `copies` is
// not asked for, only its packet.
inline bool delivered(const NodeContents& c, const RoutedMessage& m) {
    switch (m.route) {
        case Route::move:
            return stored_as(c, "out", kInputAddressee, m.mark);
        case Route::copy_and_pack:
        case Route::pack:
            return in_packet(c, m.mark);
        case Route::bounce:
            return stored_as(c, "netmail", "Sender", m.mark);
        case Route::forward:
            return stored_as(c, "netmail", "Sysop", m.mark);
        case Route::pack_listed:
            // A packet sent by PACKPKT must also be named in a flow file. The name is net and node
            // in hexadecimal: 234 is 00ea and 56 is 0038.
            return in_packet(c, m.mark) && listed(c, "00ea0038.pkt");
        case Route::attach:
            return listed(c, "files/" + m.mark);
        case Route::post:
            return std::find(c.jam_subjects.begin(), c.jam_subjects.end(), m.mark) !=
                   c.jam_subjects.end();
    }
    return false;
}

// How many times `m` was delivered: once is right, more is mail handed
// over twice.
inline size_t times_delivered(const NodeContents& c, const RoutedMessage& m) {
    const auto packed = [&c](const std::string& mark) {
        return static_cast<size_t>(std::count_if(
            c.packed_texts.begin(), c.packed_texts.end(),
            [&](const std::string& t) { return contains(t, "Text of " + mark + "\r"); }));
    };
    const auto stored = [&c](const std::string& folder, const std::string& to_name,
                             const std::string& mark) {
        return static_cast<size_t>(
            std::count_if(c.messages.begin(), c.messages.end(), [&](const NodeContents::Stored& s) {
                return s.folder == folder && s.header.to_name == to_name &&
                       contains(s.body, "Text of " + mark + "\r");
            }));
    };
    switch (m.route) {
        case Route::move:
            return stored("out", kInputAddressee, m.mark);
        case Route::copy_and_pack:
        case Route::pack:
        case Route::pack_listed:
            return packed(m.mark);
        case Route::bounce:
            return stored("netmail", "Sender", m.mark);
        case Route::forward:
            return stored("netmail", "Sysop", m.mark);
        case Route::attach:
            return static_cast<size_t>(std::count_if(
                c.listed_in_flows.begin(), c.listed_in_flows.end(),
                [&](const std::string& line) { return contains(line, "files/" + m.mark); }));
        case Route::post:
            return static_cast<size_t>(
                std::count(c.jam_subjects.begin(), c.jam_subjects.end(), m.mark));
    }
    return 0;
}

// Lost mail and damaged files, in words; empty when the node is sound.
// With `finished`, every input must also have left its place delivered.
inline std::vector<std::string> routing_faults(const NodeDir& node, bool finished) {
    const NodeContents c = read_node(node);
    std::vector<std::string> faults = c.damage;
    // A stopped posting may leave the count behind; the next posting must
    // set it right.
    if (finished && c.jam_counted != c.jam_indexed)
        faults.push_back("the JAM base counts " + std::to_string(c.jam_counted) +
                         " messages, its index holds " + std::to_string(c.jam_indexed));
    for (const RoutedMessage& m : routed_messages()) {
        const bool here = still_in_place(c, m);
        const bool gone_on = delivered(c, m);
        if (!here && !gone_on)
            faults.push_back(m.mark + " is lost");
        else if (finished && !gone_on)
            faults.push_back(m.mark + " was not delivered");
        else if (finished && here)
            faults.push_back(m.mark + " is still in place");
    }
    return faults;
}

}  // namespace testsupport

#endif

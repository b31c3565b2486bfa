// Small files of every kind the viewer shows, made by the suite's own
// writers, for the viewer's tests.
#ifndef VORELIN_VIEWER_VIEWER_TEST_FIXTURES_H
#define VORELIN_VIEWER_VIEWER_TEST_FIXTURES_H

#include <string>
#include <vector>

#include "formats/config_files.h"
#include "formats/jam_records.h"
#include "formats/node_index_file.h"
#include "formats/packet.h"
#include "formats/stored_message.h"
#include "platform/env.h"
#include "testing/message_builder.h"
#include "testing/string_console.h"
#include "tests/support/temp_dir.h"
#include "viewer/vorelinview.h"

namespace viewertest {

// What a run of vorelinview showed and ended with.
struct Shown {
    // Stays -1 until run_vorelinview has returned its exit code.
    int code = -1;
    std::string out;
    std::string errors;
};

// vorelinview run with `args` on the process's own disk, at `clock`'s time.
inline Shown view_at(platform::Clock& clock, const std::vector<std::string>& args) {
    testkit::StringConsole console;
    testkit::StringConsole errors;
    const platform::Env process = platform::process_env();
    // The real file system and process starter, but the caller's clock and a console kept in
    // memory, so that a test can fix the time and compare the output. Errors go to a console of
    // their own, which run_vorelinview takes beside the Env.
    const platform::Env env{process.fs, clock, process.starter, console};
    Shown shown;
    shown.code = run_vorelinview(env, errors, args);
    shown.out = console.text();
    shown.errors = errors.text();
    return shown;
}

// A netmail message with control lines, SEEN-BY, PATH and Via, a CP437
// byte and a terminal escape sequence in its text.
inline std::string stored_message() {
    testkit::MessageBuilder m;
    m.from(5020, 300).to(5020, 100).attributes(0x0001 | 0x0100 | 0x0400);
    // INTL names the destination first and the origin second, so it agrees with from() and to()
    // above, which give only net and node.
    m.kludge("INTL 2:5020/100 2:5020/300");
    m.kludge("MSGID: 2:5020/300 12345678");
    m.line("Hello, \x8e and \x1b[31mred");
    m.raw("\n");
    m.line("");
    // SEEN-BY goes in as an ordinary line, while PATH and Via are control lines like MSGID.
    m.line("SEEN-BY: 5020/100 300");
    m.kludge("PATH: 5020/300");
    m.kludge("Via 2:5020/300 @20260305.090703 Tosser");
    return m.bytes();
}

// Only the sender's name and the text vary; the addresses are those of packet_header_bytes(),
// without zone and point, which the heading is not given here.
inline PackedMessage packed(const std::string& from, const std::string& text) {
    PackedMessage m;
    m.heading.orig_net = 5020;
    m.heading.orig_node = 300;
    m.heading.dest_net = 5020;
    m.heading.dest_node = 100;
    m.heading.attributes = 0x0002;
    m.heading.date = "05 Mar 26  09:07:03";
    m.heading.from_name = from;
    m.heading.to_name = "Sysop";
    m.heading.subject = "Hi";
    m.text = text;
    return m;
}

// The text has no length beside it: the zero byte is what ends it, so m.text must not hold one
// itself.
inline std::string packed_bytes(const PackedMessage& m) {
    return encode_packed_heading(m.heading) + m.text + std::string(1, '\0');
}

// Packet headers count months from 0, so month 2 is March, the same day and time as the "05 Mar 26
// 09:07:03" of packed().
inline std::string packet_header_bytes() {
    PacketHeader h;
    h.origin = NetAddress{2, 5020, 300, 0};
    h.destination = NetAddress{2, 5020, 100, 7};
    h.year = 2026;
    h.month = 2;
    h.day = 5;
    h.hour = 9;
    h.minute = 7;
    h.second = 3;
    h.password = "SECRET";
    return encode_packet_header(h);
}

// Two messages and the terminator.
inline std::string packet() {
    // The two closing zero bytes stand where the next message would begin. They are made by count,
    // because a "\0\0" literal turned into a string would end at its first zero and add nothing.
    return packet_header_bytes() +
           packed_bytes(packed("Ann", "\x01INTL 2:5020/100 2:5020/300\rFirst\r")) +
           packed_bytes(packed("Bob", "Second\r")) + std::string(2, '\0');
}

inline std::string node_index() {
    std::string bytes;
    // 2:5020/100 stands in second, fourth and sixth place, and the first record has neither net
    // nor node. Sorting the list or dropping its duplicates would change both the record positions
    // and the number of matches.
    for (const IndexRecord& r :
         {IndexRecord{2, 0, 0, 0}, IndexRecord{2, 5020, 100, 0}, IndexRecord{2, 5020, 300, 0},
          IndexRecord{2, 5020, 100, 0}, IndexRecord{2, 5020, 100, 7}, IndexRecord{2, 5020, 100, 0}})
        bytes += encode_index_record(r);
    return bytes;
}

inline constexpr uint32_t kJamDate = 1772701623;  // 2026-03-05 09:07:03

// Goes into the .jdt file as it is, and jam_header_file() takes the text length from it (22
// bytes), so the two files agree when the text is changed here.
inline std::string jam_text() {
    return "Hello all\rSecond line\r";
}

// The .jhr file of a base holding one echomail message.
inline std::string jam_header_file() {
    JamBaseHeader base = new_base_header(kJamDate);
    // The count in the base header is set by hand and must match the one message appended below.
    set_base_header_field(base, jam::base::kActiveMessages, 1);
    JamMessageFields fields;
    fields.from_address = "2:5020/100";
    fields.from_name = "Robot";
    fields.to_name = "All";
    fields.subject = "News";
    JamPlacement placement;
    placement.date = kJamDate;
    placement.message_number = 1;
    placement.text_offset = 0;
    placement.text_length = static_cast<uint32_t>(jam_text().size());
    placement.serial = 0x1234abcd;
    // The message header follows the base header directly, so it starts at jam::kBaseHeaderSize,
    // the offset that write_jam_base() puts into the index.
    return std::string(base.begin(), base.end()) + encode_jam_message(fields, placement);
}

// On the disk or in memory: `Folder` has write(name, bytes).
template <class Folder>
void write_jam_base(const Folder& dir, const std::string& base) {
    dir.write(base + ".jhr", jam_header_file());
    dir.write(base + ".jdt", jam_text());
    dir.write(base + ".jdx", encode_jam_index_record(jam::kBaseHeaderSize));
    // One JAM lastread record of four little-endian 32-bit numbers: the user's CRC and id stay 0,
    // and the last and the highest message read are both 1, the number of the only message.
    std::string lastread(16, '\0');
    lastread[8] = 1;
    lastread[12] = 1;
    dir.write(base + ".jlr", lastread);
}

inline ConfigRecord config_record() {
    ConfigRecord c;
    c.scan_mask = "netmail/*.msg";
    c.log_file = "vorelin.log";
    c.main_address = "2:5020/100";
    c.attach_dir = "files";
    c.log_mask = 0x0011;          // ! and +
    c.pack_clear_attrs = 0x0400;  // FRQ in the compact mask
    c.pack_set_attrs = 0x0088;    // SNT and K/S
    return c;
}

template <class Folder>
void write_configuration(const Folder& dir) {
    dir.write(kConfigFile, encode_config_file(config_record()));
    dir.write(kAkaFile, encode_aka(AkaEntry{"2", "5020", "2:5020/100"}));
    // The list is just its records one after another, so two encoded masks make a file of two
    // entries.
    dir.write(kScriptListFile,
              encode_mask(MaskEntry{"scripts/route.scr"}) + encode_mask(MaskEntry{"x.scr"}));
    DomainEntry d;
    d.domain_name = "@fidonet";
    d.outbound_dir = "outbound";
    d.is_default = 1;
    d.own_zone_plain = 1;
    d.own_zone = 2;
    d.zone_list = "1,2,3";
    dir.write(kDomainFile, encode_domain(d));
}

}  // namespace viewertest

#endif

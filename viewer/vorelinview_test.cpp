/*
 * Runs the whole viewer in-process and holds its exit code, report and error text against the
 * expected ones. A test lays files out in its folder, then `view` passes the arguments to
 * `view_on`, which calls `run_vorelinview` and packs the result into a `ViewRun`. Reports are
 * compared as complete texts where the layout matters and as fragments elsewhere. The damage and
 * mutation tests start from sound bytes and spoil one thing at a time; the mutation test calls the
 * readers directly, without the command line. The remaining tests check that reading writes
 * nothing, how arguments are judged, and that the exit codes agree with the man page.
 */
#include "viewer/vorelinview.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "testing/fault_file_system.h"
#include "testing/memory_folder.h"
#include "testing/string_console.h"
#include "tests/support/json_syntax.h"
#include "viewer/config_view.h"
#include "viewer/index_view.h"
#include "viewer/jam_view.h"
#include "viewer/json_writer.h"
#include "viewer/message_view.h"
#include "viewer/packet_view.h"
#include "viewer/viewer_test_fixtures.h"

namespace {

struct ViewRun {
    // No `ViewerExit` has the value -1, so a run that never stored its code cannot pass for one
    // that ended normally.
    int code = -1;
    std::string out;
    std::string errors;
};

// The viewer run over the files of `fs`.
ViewRun view_on(platform::FileSystem& fs, const std::vector<std::string>& args) {
    // The report and the errors go to separate consoles, so a test can require that a refused
    // command line leaves the report empty and that a good one leaves the errors empty.
    testkit::StringConsole console;
    testkit::StringConsole errors;
    ViewRun run;
    run.code = run_vorelinview(
        platform::Env{fs, platform::system_clock(), platform::posix_program_starter(), console},
        errors, args);
    // The texts are copied out after the run has returned, because both consoles die with this
    // function.
    run.out = console.text();
    run.errors = errors.text();
    return run;
}

// GoogleTest builds a new fixture object for each test, so files written by one test are not in
// the folder of the next.
class ViewerTest : public ::testing::Test {
protected:
    testkit::MemoryFolder dir;

    ViewRun view(const std::vector<std::string>& args) { return view_on(dir.file_system(), args); }
};

// Compares the complete report, so a new, renamed or reordered field has to be changed here too.
// The attributes 1281 are 0x0501, that is 0x0400 + 0x0100 + 0x0001: two bits have names, PVT and
// LOC, and the one without a name is printed as hex. Bytes such as ESC come out as `\x1B`, so
// message text cannot send control sequences to the terminal. The blank line before the damage is
// the empty last text line.
TEST_F(ViewerTest, StoredMessage) {
    dir.write("1.msg", viewertest::stored_message());
    const ViewRun run = view({"1.msg"});
    EXPECT_EQ(run.code, kViewShown);
    EXPECT_EQ(run.out,
              "path: 1.msg\n"
              "kind: stored message\n"
              "header:\n"
              "  from name: Sender\n"
              "  to name: Addressee\n"
              "  subject: Test\n"
              "  date time: 05 Mar 26  09:07:03\n"
              "  orig net: 5020\n"
              "  orig node: 300\n"
              "  dest net: 5020\n"
              "  dest node: 100\n"
              "  attributes: 1281\n"
              "  attribute names: PVT LOC 0x0400\n"
              "  times read: 0\n"
              "  cost: 0\n"
              "  reply to: 0\n"
              "  next reply: 0\n"
              "  other software fields:\n"
              "    dest zone: 0\n"
              "    orig zone: 0\n"
              "    dest point: 0\n"
              "    orig point: 0\n"
              "text bytes: 158\n"
              "text ends with nul: yes\n"
              "control lines:\n"
              "  INTL 2:5020/100 2:5020/300\n"
              "  MSGID: 2:5020/300 12345678\n"
              "via lines:\n"
              "  Via 2:5020/300 @20260305.090703 Tosser\n"
              "path lines:\n"
              "  PATH: 5020/300\n"
              "seen by lines:\n"
              "  SEEN-BY: 5020/100 300\n"
              "text lines:\n"
              "  Hello, \\x8E and \\x1B[31mred\n"
              "\n"
              "damage: (none)\n");
}

TEST_F(ViewerTest, StoredMessageAsJson) {
    dir.write("1.msg", viewertest::stored_message());
    const ViewRun run = view({"--json", "1.msg"});
    EXPECT_EQ(run.code, kViewShown);
    // The syntax is checked over the whole output, since the fragments below would still be found
    // in text that is broken somewhere else.
    EXPECT_TRUE(testsupport::is_json(run.out)) << run.out;
    for (const char* part : {
             "\"attribute_names\": [\n      \"PVT\",\n      \"LOC\",\n      \"0x0400\"\n    ]",
             "\"control_lines\": [\n    \"INTL 2:5020/100 2:5020/300\",",
             "\"text_lines\": [\n    \"Hello, \\u008e and \\u001b[31mred\",\n    \"\"\n  ]",
             "\"damage\": []\n}\n",
         }) {
        EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
    }
}

// The offsets follow from the layout: the header takes 58 bytes, so message 1 starts at 58. It is
// 82 bytes long, which puts message 2 at 140. That one takes 55 bytes, so the two-byte terminator
// stands at 195 and the packet is 197 bytes long. Other tests here rely on these numbers, so a
// change to the packet fixture moves them as well.
TEST_F(ViewerTest, PacketHidesItsPasswordUnlessAsked) {
    dir.write("a.pkt", viewertest::packet());
    const ViewRun run = view({"a.pkt"});
    EXPECT_EQ(run.code, kViewShown);
    EXPECT_EQ(run.out,
              "path: a.pkt\n"
              "kind: packet\n"
              "header:\n"
              "  origin: 2:5020/300\n"
              "  destination: 2:5020/100.7\n"
              "  date: 2026-03-05 09:07:03\n"
              "  packet type: 2\n"
              "  type 2 plus: yes\n"
              "  capability word: 0x0001\n"
              "  product code: 0\n"
              "  revision: 0.0\n"
              "  baud: 0\n"
              "  aux net: 0\n"
              "  password: (set, 6 characters; --show-passwords shows it)\n"
              "message count: 2\n"
              "messages:\n"
              "  [1]\n"
              "    offset: 58\n"
              "    message type: 2\n"
              "    from name: Ann\n"
              "    to name: Sysop\n"
              "    subject: Hi\n"
              "    date time: 05 Mar 26  09:07:03\n"
              "    orig net: 5020\n"
              "    orig node: 300\n"
              "    dest net: 5020\n"
              "    dest node: 100\n"
              "    attributes: 2\n"
              "    attribute names: CRA\n"
              "    cost: 0\n"
              "    control lines:\n"
              "      INTL 2:5020/100 2:5020/300\n"
              "    via lines: (none)\n"
              "    path lines: (none)\n"
              "    seen by lines: (none)\n"
              "    text lines:\n"
              "      First\n"
              "  [2]\n"
              "    offset: 140\n"
              "    message type: 2\n"
              "    from name: Bob\n"
              "    to name: Sysop\n"
              "    subject: Hi\n"
              "    date time: 05 Mar 26  09:07:03\n"
              "    orig net: 5020\n"
              "    orig node: 300\n"
              "    dest net: 5020\n"
              "    dest node: 100\n"
              "    attributes: 2\n"
              "    attribute names: CRA\n"
              "    cost: 0\n"
              "    control lines: (none)\n"
              "    via lines: (none)\n"
              "    path lines: (none)\n"
              "    seen by lines: (none)\n"
              "    text lines:\n"
              "      Second\n"
              "damage: (none)\n");
    // The hidden form tells only that a password is set and how long it is. This search covers the
    // whole report, so the password may not turn up in another field either.
    EXPECT_EQ(run.out.find("SECRET"), std::string::npos);
    EXPECT_NE(view({"--show-passwords", "a.pkt"}).out.find("  password: SECRET\n"),
              std::string::npos);
}

// The point of the address asked for is dropped: 2:5020/100.3 is looked up, and reported, as
// 2:5020/100. Records are numbered from 1. Four of them, 2, 4, 5 and 6, hold this address, and the
// expected `times` is 3, one less than the number of matching records.
TEST_F(ViewerTest, NodeIndexCountsDuplicatesAndLooksUpWithoutThePoint) {
    dir.write("vorelin.ndx", viewertest::node_index());
    const ViewRun run = view({"vorelin.ndx", "--find", "2:5020/100.3"});
    EXPECT_EQ(run.code, kViewShown);
    EXPECT_EQ(run.out,
              "path: vorelin.ndx\n"
              "kind: node index\n"
              "records: 6\n"
              "duplicates:\n"
              "  [1]\n"
              "    address: 2:5020/100\n"
              "    times: 3\n"
              "lookup:\n"
              "  address: 2:5020/100\n"
              "  listed: yes\n"
              "  records: 2 4 5 6\n"
              "damage: (none)\n");
    // Covers an address with a single record, the very first record, a node that differs only in
    // its last digit, and a known net and node under another zone. An address that is not found is
    // an answer, not damage.
    const struct {
        const char* address;
        const char* answer;
    } lookups[] = {
        {"2:5020/300", "  listed: yes\n  records: 3\n"},
        {"2:0/0", "  listed: yes\n  records: 1\n"},
        {"2:5020/301", "  listed: no\n  records: (none)\n"},
        {"1:5020/100", "  listed: no\n  records: (none)\n"},
    };
    for (const auto& l : lookups) {
        SCOPED_TRACE(l.address);
        // Uses the `--find=VALUE` form with the option before the file; the run above gives the
        // value as a separate argument after it. Both have to be taken.
        EXPECT_NE(view({"--find=" + std::string(l.address), "vorelin.ndx"}).out.find(l.answer),
                  std::string::npos);
    }
}

// A JAM base is spread over several files, and naming whichever one of them must lead to the same
// report. The message starts at offset 1024, right behind the base header. Its text length of 22
// is "Hello all" and "Second line" with one line end each: 10 + 12.
TEST_F(ViewerTest, JamBaseByAnyOfItsFiles) {
    viewertest::write_jam_base(dir, "echo");
    // The path line is left out here because it repeats the argument as typed and so differs from
    // run to run; it is put in front at the comparison.
    const std::string expected =
        "kind: JAM base\n"
        "base: echo\n"
        "base header:\n"
        "  date created: 2026-03-05 09:07:03\n"
        "  modification counter: 0\n"
        "  active messages: 1\n"
        "  password crc: 0xffffffff\n"
        "  base message number: 1\n"
        "message count: 1\n"
        "messages:\n"
        "  [1]\n"
        "    offset: 1024\n"
        "    message number: 1\n"
        "    revision: 1\n"
        "    date written: 2026-03-05 09:07:03\n"
        "    date received: 2026-03-05 09:07:03\n"
        "    date processed: 1970-01-01 00:00:00\n"
        "    attributes: 0x01000001\n"
        "    attribute names: LOCAL TYPEECHO\n"
        "    attribute2: 0\n"
        "    times read: 0\n"
        "    msgid crc: 0xffffffff\n"
        "    reply crc: 0xffffffff\n"
        "    reply to: 0\n"
        "    first reply: 0\n"
        "    next reply: 0\n"
        "    cost: 0\n"
        "    subfields:\n"
        "      [1]\n"
        "        name: OADDRESS\n"
        "        id: 0\n"
        "        data: 2:5020/100\n"
        "      [2]\n"
        "        name: SENDERNAME\n"
        "        id: 2\n"
        "        data: Robot\n"
        "      [3]\n"
        "        name: RECEIVERNAME\n"
        "        id: 3\n"
        "        data: All\n"
        "      [4]\n"
        "        name: SUBJECT\n"
        "        id: 6\n"
        "        data: News\n"
        "      [5]\n"
        "        name: MSGID\n"
        "        id: 4\n"
        "        data: 2:5020/100 1234abcd\n"
        "    text offset: 0\n"
        "    text length: 22\n"
        "    control lines: (none)\n"
        "    via lines: (none)\n"
        "    path lines: (none)\n"
        "    seen by lines: (none)\n"
        "    text lines:\n"
        "      Hello all\n"
        "      Second line\n"
        "index:\n"
        "  records: 1\n"
        "  unused records: 0\n"
        "lastread:\n"
        "  [1]\n"
        "    user crc: 0x00000000\n"
        "    user id: 0\n"
        "    last read: 1\n"
        "    high read: 1\n"
        "damage: (none)\n";
    // `echo.JDX` checks that the case of the extension does not matter, and the bare `echo` that
    // the base can be named without one.
    for (const char* name : {"echo.jhr", "echo.jdt", "echo.JDX", "echo.jlr", "echo"}) {
        SCOPED_TRACE(name);
        // Each name is tried with the kind guessed and with `--kind jam`; both ways must give the
        // same text.
        for (const bool told : {false, true}) {
            const ViewRun run = told ? view({"--kind", "jam", name}) : view({std::string(name)});
            EXPECT_EQ(run.code, kViewShown) << run.errors;
            EXPECT_EQ(run.out, "path: " + std::string(name) + "\n" + expected);
        }
    }
}

// Naming one configuration file shows that file alone. Masks are printed as hex with their names
// below: 0x0088 is 0x0080 + 0x0008 and gives the two names SNT and K/S. An empty text field keeps
// its label with nothing after the colon, whereas an empty list says "(none)".
TEST_F(ViewerTest, BinaryConfiguration) {
    viewertest::write_configuration(dir);
    const ViewRun run = view({"vorelin.cfg"});
    EXPECT_EQ(run.code, kViewShown);
    EXPECT_EQ(run.out,
              "path: vorelin.cfg\n"
              "kind: configuration\n"
              "files:\n"
              "  [1]\n"
              "    file: vorelin.cfg\n"
              "    version: 1\n"
              "    scan mask: netmail/*.msg\n"
              "    log file: vorelin.log\n"
              "    main address: 2:5020/100\n"
              "    reserved text:\n"
              "    attach dir: files\n"
              "    kill sent created: 0\n"
              "    add intl on pack: 0\n"
              "    macro n text:\n"
              "    uue threshold: 0\n"
              "    use lastread: 0\n"
              "    extra flags:\n"
              "    removed message mode: 0\n"
              "    log mask: 0x0011\n"
              "    log levels: ! +\n"
              "    packet dir:\n"
              "    pack clear attrs: 0x0400\n"
              "    pack clear attrs names: FRQ\n"
              "    pack set attrs: 0x0088\n"
              "    pack set attrs names: SNT K/S\n"
              "    busy wait minutes: 10\n"
              "damage: (none)\n");

    // For a folder, the kind has to be given, and the report then covers the whole set of
    // configuration files, numbered in a fixed order. Only the parts after `vorelin.cfg` are
    // checked, as that file was compared in full above.
    const ViewRun all = view({"--kind", "config", "."});
    EXPECT_EQ(all.code, kViewShown);
    for (const char* part : {
             "  [2]\n    file: vorelin.aka\n    record count: 1\n    records:\n      [1]\n"
             "        zone text: 2\n        net text: 5020\n        address text: 2:5020/100\n",
             "    file: vorelin.msk\n    record count: 2\n    records:\n      [1]\n"
             "        script file: scripts/route.scr\n      [2]\n        script file: x.scr\n",
             "    file: vorelin.dmn\n    record count: 1\n    records:\n      [1]\n"
             "        domain name: @fidonet\n        outbound dir: outbound\n"
             "        is default: yes\n        own zone plain: yes\n        own zone: 2\n"
             "        zone list: 1,2,3\nabsent: (none)\ndamage: (none)\n",
         }) {
        EXPECT_NE(all.out.find(part), std::string::npos) << part << "\n" << all.out;
    }

    // The tracker runs without AKAs and scripts: absent, not damaged.
    dir.remove("vorelin.aka");
    dir.remove("vorelin.msk");
    const ViewRun fewer = view({"--kind", "config", "."});
    EXPECT_EQ(fewer.code, kViewShown);
    // The leading line break ties the match to the start of a line, and the damage line straight
    // after it proves that the two missing files are named once, as absent, and not a second time
    // as damage.
    EXPECT_NE(fewer.out.find("\nabsent: vorelin.aka vorelin.msk\ndamage: (none)\n"),
              std::string::npos)
        << fewer.out;
}

}  // namespace

namespace {

// A node's outbound tree: zone 2 plain, zone 3 with extension, a point
// directory, busy flags, flow files listing present, missing and packet
// files, and a file the tree does not know.
void write_outbound(const testkit::MemoryFolder& dir) {
    // The configuration comes along because its domain list says that `outbound` belongs to zone
    // 2. Without it the plain directory has no zone of its own.
    viewertest::write_configuration(dir);
    // The file name holds net and node as four hex digits each: 00ea is 234 and 0005 is 5, so this
    // waits for 2:234/5. The extension gives the kind and the flavour, here a crash packet.
    dir.write("outbound/00ea0005.cut", viewertest::packet());
    // The first character of a line says what happens to the file after sending: `^` deletes it,
    // `#` truncates it, and no mark leaves it alone. The three lines take 19 + 17 + 14 = 50 bytes,
    // the size expected in the report.
    dir.write("outbound/00ea0005.flo", "^files/report.zip\r\n#files/gone.txt\r\nfiles/pk.pkt\r\n");
    dir.write("outbound/00ea0005.bsy", "");
    // Inside a `.pnt` directory the name is the point number, so 00000007 below 00ea0005.pnt is
    // 2:234/5.7. The `~` marks an entry to be skipped.
    dir.write("outbound/00ea0005.pnt/00000007.hlo", "~files/report.zip\r\n");
    dir.write("outbound/00ea0005.pnt/00000007.req", "FILES\r\nNODELIST.Z*\r\n");
    dir.write("outbound/readme.txt", "x");
    // The extension of the directory is the zone, here 3. The packet is a header and a terminator,
    // 58 + 2 = 60 bytes, and so holds no messages.
    dir.write("outbound.003/00010001.out",
              viewertest::packet_header_bytes() + std::string(2, '\0'));
    // `xyz` is not a number, so this directory must stay out of the report altogether: it is no
    // zone, no other file and no damage.
    dir.write("outbound.xyz/00010001.out", "not a zone directory");
    dir.write("files/report.zip", "0123456789");
    dir.write("files/pk.pkt", viewertest::packet());
}

}  // namespace

// Follows one tree from directory to zone to address to waiting file. A flow entry whose file is
// gone is reported as missing but is not damage, so the run still ends with `kViewShown`. The busy
// flag of 2:234/5 does not make its point 2:234/5.7 busy. An entry that is itself a packet also
// gets its message count.
TEST_F(ViewerTest, OutboundTreeOfOneNode) {
    write_outbound(dir);
    // The trailing slash is kept in the path line, which repeats the argument, and is dropped from
    // the directory names built from it.
    const ViewRun run = view({"outbound/"});
    EXPECT_EQ(run.code, kViewShown) << run.errors;
    EXPECT_EQ(run.out,
              "path: outbound/\n"
              "kind: outbound\n"
              "directory: outbound\n"
              "zones:\n"
              "  [1]\n"
              "    directory: outbound\n"
              "    zone: 2\n"
              "    addresses:\n"
              "      [1]\n"
              "        address: 2:234/5\n"
              "        busy: yes\n"
              "        waiting:\n"
              "          [1]\n"
              "            file: outbound/00ea0005.bsy\n"
              "            size: 0\n"
              "            what: busy flag\n"
              "          [2]\n"
              "            file: outbound/00ea0005.cut\n"
              "            size: 197\n"
              "            what: netmail packet\n"
              "            flavour: crash\n"
              "            messages: 2\n"
              "          [3]\n"
              "            file: outbound/00ea0005.flo\n"
              "            size: 50\n"
              "            what: flow file\n"
              "            flavour: normal\n"
              "            files:\n"
              "              [1]\n"
              "                action: send, then delete\n"
              "                path: files/report.zip\n"
              "                missing: no\n"
              "                size: 10\n"
              "              [2]\n"
              "                action: send, then truncate\n"
              "                path: files/gone.txt\n"
              "                missing: yes\n"
              "              [3]\n"
              "                action: send\n"
              "                path: files/pk.pkt\n"
              "                missing: no\n"
              "                size: 197\n"
              "                messages: 2\n"
              "      [2]\n"
              "        address: 2:234/5.7\n"
              "        busy: no\n"
              "        waiting:\n"
              "          [1]\n"
              "            file: outbound/00ea0005.pnt/00000007.hlo\n"
              "            size: 19\n"
              "            what: flow file\n"
              "            flavour: hold\n"
              "            files:\n"
              "              [1]\n"
              "                action: skip\n"
              "                path: files/report.zip\n"
              "                missing: no\n"
              "                size: 10\n"
              "          [2]\n"
              "            file: outbound/00ea0005.pnt/00000007.req\n"
              "            size: 20\n"
              "            what: file request\n"
              "            requested:\n"
              "              FILES\n"
              "              NODELIST.Z*\n"
              "    other files:\n"
              "      outbound/readme.txt\n"
              "  [2]\n"
              "    directory: outbound.003\n"
              "    zone: 3\n"
              "    addresses:\n"
              "      [1]\n"
              "        address: 3:1/1\n"
              "        busy: no\n"
              "        waiting:\n"
              "          [1]\n"
              "            file: outbound.003/00010001.out\n"
              "            size: 60\n"
              "            what: netmail packet\n"
              "            flavour: normal\n"
              "            messages: 0\n"
              "    other files: (none)\n"
              "damage: (none)\n");
}

TEST_F(ViewerTest, OutboundZoneOfThePlainDirectory) {
    write_outbound(dir);
    // --zone wins over vorelin.dmn; without either the zone is unknown.
    EXPECT_NE(view({"--zone", "5", "outbound"})
                  .out.find("    zone: 5\n    addresses:\n"
                            "      [1]\n        address: 5:234/5\n"),
              std::string::npos);
    // With the domain list gone nothing tells the zone of the plain directory. The address is then
    // printed without a zone, as 234/5, instead of with a made-up one.
    dir.remove("vorelin.dmn");
    EXPECT_NE(view({"outbound"})
                  .out.find("    zone: unknown (give --zone)\n    addresses:\n"
                            "      [1]\n        address: 234/5\n"),
              std::string::npos);
}

// Damage found in a packet deep in the tree has to reach the list at the end of the report and the
// exit code, with the path of the packet in front so that it can be found.
TEST_F(ViewerTest, DamagedPacketsInTheOutboundAreListed) {
    write_outbound(dir);
    const std::string cut = viewertest::packet();
    // Ten bytes less leave 187 of 197. Message 2 runs from 140 to 195, so the cut falls inside it
    // and message 1 stays whole.
    dir.write("outbound/00ea0005.cut", cut.substr(0, cut.size() - 10));
    const ViewRun run = view({"outbound"});
    EXPECT_EQ(run.code, kViewDamaged);
    EXPECT_NE(
        run.out.find("damage:\n  outbound/00ea0005.cut: message 2 at offset 140 is cut off\n"),
        std::string::npos)
        << run.out;
}

namespace {

// Returns a copy of `bytes` with four bytes at `offset` replaced by `value`; the length stays the
// same. The caller must see to it that `offset + 4` does not pass the end, as nothing is checked
// here.
std::string with_u32(std::string bytes, size_t offset, uint32_t value) {
    // Writes the low byte first, the order of the numbers in a JAM file. For example 5000, which
    // is 0x1388, is stored as 88 13 00 00.
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>(value >> (8 * i));
    return bytes;
}

// One way to spoil a file, and the line the viewer must give for it. `what` only names the case in
// a failure message.
struct DamageCase {
    const char* what;
    // Fills a folder that belongs to this case alone. Some of these functions capture locals of
    // the test by reference, so they may only be called while that test is running.
    std::function<void(testkit::MemoryFolder&)> lay_out;
    std::vector<std::string> args;
    std::string damage;  // one line of the damage list
};

// The first message header follows the base header directly, so its offset equals the size of the
// base header. The damage lines of the JAM cases quote it as text.
const std::string kMessageAt = std::to_string(jam::kBaseHeaderSize);

// Each case spoils one thing in otherwise sound files. The viewer must still print a report, end
// with `kViewDamaged`, list the expected line under the damage, and keep its JSON valid. A case
// may produce further damage lines; only the one it names is required.
TEST_F(ViewerTest, DamageIsShownAndTold) {
    using Folder = testkit::MemoryFolder;
    const std::string pkt = viewertest::packet();
    PackedMessage odd = viewertest::packed("Odd", "x\r");
    odd.heading.message_type = 3;
    // A sound header is decoded, changed in one field and encoded again later, so the packet type
    // is the only thing wrong with it.
    PacketHeader type1 = decode_packet_header(viewertest::packet_header_bytes());
    type1.packet_type = 1;
    // To add a case, write sound files first and then overwrite or remove one of them, so that the
    // expected line has a single cause. Offsets and sizes in the messages come from the fixtures
    // and change with them.
    const DamageCase cases[] = {
        {"short message",
         [](Folder& d) { d.write("m.msg", viewertest::stored_message().substr(0, 100)); },
         {"m.msg"},
         "the header is cut short: 100 of 190 bytes"},
        {"packet cut off",
         [&](Folder& d) { d.write("p.pkt", pkt.substr(0, pkt.size() - 10)); },
         {"p.pkt"},
         "message 2 at offset 140 is cut off"},
        {"packet without terminator",
         [&](Folder& d) { d.write("p.pkt", pkt.substr(0, pkt.size() - 2)); },
         {"p.pkt"},
         "the packet ends without its terminator"},
        {"bytes after the terminator",
         [&](Folder& d) { d.write("p.pkt", pkt + "junk"); },
         {"p.pkt"},
         "4 bytes after the terminator at offset 195"},
        {"wrong message type",
         [&](Folder& d) {
             // The terminator is still appended, so the wrong type is the only fault of the
             // packet. After it the reader stops, because it cannot know the layout of a message
             // of another type.
             d.write("p.pkt", viewertest::packet_header_bytes() + viewertest::packed_bytes(odd) +
                                  std::string(2, '\0'));
         },
         {"p.pkt"},
         "message 1 at offset 58 has type 3, not 2; nothing after it is read"},
        {"wrong packet type",
         [&](Folder& d) { d.write("p.pkt", encode_packet_header(type1) + std::string(2, '\0')); },
         {"p.pkt"},
         "packet type 1, not 2"},
        {"short packet header",
         [&](Folder& d) { d.write("p.pkt", pkt.substr(0, 30)); },
         {"p.pkt"},
         "the header is cut short: 30 of 58 bytes"},
        {"index with a broken record",
         [](Folder& d) { d.write("vorelin.ndx", viewertest::node_index() + "abc"); },
         {"vorelin.ndx"},
         "3 bytes after the last whole record are ignored"},
        {"empty index",
         [](Folder& d) { d.write("vorelin.ndx", ""); },
         {"vorelin.ndx"},
         "no record: the tracker refuses an empty index"},
        {"configuration without signature",
         [](Folder& d) {
             std::string cfg = encode_config_file(viewertest::config_record());
             // Overwriting one byte keeps the size right, so the complaint must be about the
             // signature and not about the length.
             cfg[0] = 'X';
             d.write("vorelin.cfg", cfg);
         },
         {"vorelin.cfg"},
         "vorelin.cfg: no VORELIN signature"},
        {"configuration cut short",
         [](Folder& d) {
             d.write("vorelin.cfg", encode_config_file(viewertest::config_record()).substr(0, 100));
         },
         {"vorelin.cfg"},
         "vorelin.cfg: 100 bytes, not 2075"},
        {"configuration of another version",
         [](Folder& d) {
             ConfigRecord c = viewertest::config_record();
             c.version = 2;
             d.write("vorelin.cfg", encode_config_file(c));
         },
         {"vorelin.cfg"},
         "vorelin.cfg: format version 2, the tracker reads 1"},
        {"AKA list with a broken record",
         [](Folder& d) {
             // One whole record followed by two stray bytes: the record can still be shown, and
             // only the rest is reported.
             d.write("vorelin.aka", encode_aka(AkaEntry{"2", "", ""}) + "xx");
         },
         {"vorelin.aka"},
         "vorelin.aka: 2 bytes after the last whole record"},
        {"missing domain list",
         [](Folder& d) {
             viewertest::write_configuration(d);
             // Unlike the AKA and script lists, which may be absent, the domain list counts as
             // damage when it is missing. The path begins with "./" because the folder was given
             // as ".".
             d.remove("vorelin.dmn");
         },
         {"--kind", "config", "."},
         "./vorelin.dmn: No such file or directory"},
        {"JAM subfields past the end",
         [](Folder& d) {
             viewertest::write_jam_base(d, "echo");
             // The base is written whole first and its header file is then replaced. The claimed
             // length of 100000 lies far beyond the end of that file, and the reader must compare
             // it with the file size before it follows it.
             d.write("echo.jhr",
                     with_u32(viewertest::jam_header_file(),
                              jam::kBaseHeaderSize + jam::message::kSubfieldLength, 100000));
         },
         {"echo.jhr"},
         "message at offset " + kMessageAt + ": its subfields run past the end of the .jhr file"},
        {"JAM subfield past its header",
         [](Folder& d) {
             viewertest::write_jam_base(d, "echo");
             // The first subfield starts right after the fixed part of the message header, so the
             // sum of the two sizes and the field offset hits its data length. The total length of
             // the subfields stays correct; only this one, OADDRESS, claims more than there is.
             d.write("echo.jhr", with_u32(viewertest::jam_header_file(),
                                          jam::kBaseHeaderSize + jam::kMessageHeaderSize +
                                              jam::subfield::kDataLength,
                                          5000));
         },
         {"echo.jhr"},
         "message at offset " + kMessageAt + ": subfield OADDRESS runs past its header"},
        {"JAM text past the end",
         [](Folder& d) {
             viewertest::write_jam_base(d, "echo");
             // Leaves 5 bytes of text where the message header asks for 22.
             d.write("echo.jdt", "Hello");
         },
         {"echo.jhr"},
         "message at offset " + kMessageAt + ": its text runs past the end of the .jdt file"},
        {"JAM garbage after a message",
         [](Folder& d) {
             viewertest::write_jam_base(d, "echo");
             // The garbage begins where the sound file ended, so the old size of the file is the
             // offset the viewer must name.
             d.write("echo.jhr", viewertest::jam_header_file() + "garbage");
         },
         {"echo.jhr"},
         "no message header at offset " + std::to_string(viewertest::jam_header_file().size()) +
             "; nothing after it is read"},
        {"JAM index pointing nowhere",
         [](Folder& d) {
             viewertest::write_jam_base(d, "echo");
             // The index is replaced by a single record. Record numbers in the damage lines start
             // at 1, as they do in the reports.
             d.write("echo.jdx", encode_jam_index_record(2000));
         },
         {"echo.jdx"},
         "index record 1 points to offset 2000, where no message header starts"},
        {"JAM count of active messages",
         [](Folder& d) {
             viewertest::write_jam_base(d, "echo");
             d.write("echo.jhr",
                     with_u32(viewertest::jam_header_file(), jam::base::kActiveMessages, 5));
         },
         {"echo.jhr"},
         "the base header counts 5 active messages, the .jhr file holds 1"},
        {"JAM base without signature",
         [](Folder& d) {
             viewertest::write_jam_base(d, "echo");
             // Changes the third letter only and keeps all other bytes at their offsets.
             d.write("echo.jhr", "JAX" + viewertest::jam_header_file().substr(3));
         },
         {"echo.jhr"},
         "the base header has no JAM signature"},
        {"JAM base without text file",
         [](Folder& d) {
             viewertest::write_jam_base(d, "echo");
             d.remove("echo.jdt");
         },
         {"echo.jhr"},
         "echo.jdt: No such file or directory"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder per case, instead of the one of the fixture, since several cases use the same
        // file names and the leftovers of one could change the result of another.
        testkit::MemoryFolder own;
        c.lay_out(own);
        const ViewRun run = view_on(own.file_system(), c.args);
        EXPECT_EQ(run.code, kViewDamaged) << run.errors;
        // The line breaks on both sides tie the match to a line of its own at the left margin, so
        // neither a field containing the word nor "damage: (none)" is taken for the list.
        const size_t damage = run.out.find("\ndamage:\n");
        // Has to be an ASSERT: the position is used below, and `substr` throws when it is given
        // `npos`.
        ASSERT_NE(damage, std::string::npos) << run.out;
        // Searches from the damage heading on, so the same words earlier in the report do not
        // count. The line break that ends the heading also serves as the start of the first entry.
        EXPECT_NE(run.out.find("\n  " + c.damage + "\n", damage), std::string::npos)
            << run.out.substr(damage);
        std::vector<std::string> json_args = c.args;
        // Put in front, where it cannot come between an option such as `--kind` and its value.
        json_args.insert(json_args.begin(), "--json");
        EXPECT_TRUE(testsupport::is_json(view_on(own.file_system(), json_args).out));
    }
}

// Every cut and every changed byte of a sound file reads without a crash
// and gives valid JSON. The readers are called on the bytes in memory; the
// JAM base is read from its files.
TEST_F(ViewerTest, CutAndChangedFilesNeverStopTheViewer) {
    // The packet and index readers below hold this by reference, so it has to outlive the table.
    const ViewOptions options{true, "2:5020/100", 2};
    // Gives the readers one common form: bytes in, a report out, and the damage added through the
    // reference. This lets a single loop run them all, also those that take no options.
    const struct {
        const char* name;
        std::string bytes;
        std::function<Report(std::string_view, Damage&)> read;
    } files[] = {
        {"message", viewertest::stored_message(),
         [](std::string_view b, Damage& d) { return view_stored_message(b, d); }},
        {"packet", viewertest::packet(),
         [&](std::string_view b, Damage& d) { return view_packet(b, options, d); }},
        {"index", viewertest::node_index(),
         [&](std::string_view b, Damage& d) { return view_node_index(b, options, d); }},
        {"configuration", encode_config_file(viewertest::config_record()),
         [](std::string_view b, Damage& d) {
             return view_config_file(ConfigFileKind::config, b, d);
         }},
        {"JAM header file", viewertest::jam_header_file(),
         [&](std::string_view b, Damage& d) {
             // Replaces only the header file on each call; the text, index and lastread files
             // beside it stay sound.
             dir.write("echo.jhr", std::string(b));
             return view_jam_base(dir.file_system(), "echo", d);
         }},
    };
    // Must come before the loop, because the JAM reader needs the other files of the base and its
    // wrapper writes none but `echo.jhr`.
    viewertest::write_jam_base(dir, "echo");
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        // The JAM base header is 1024 bytes of which the viewer reads 24.
        const size_t step = f.bytes.size() > 1000 ? 16 : 1;
        // Starts with the empty file. The bound is inclusive, so with a step of 1 the last round
        // reads the file uncut.
        for (size_t cut = 0; cut <= f.bytes.size(); cut += step) {
            Damage damage;
            // The shortened copy is a temporary that lasts until the whole expression is done, so
            // the view handed to the reader stays valid while the report is built and turned into
            // JSON.
            ASSERT_TRUE(testsupport::is_json(to_json(f.read(f.bytes.substr(0, cut), damage))))
                << cut;
        }
        for (size_t at = 0; at < f.bytes.size(); at += step) {
            std::string changed = f.bytes;
            // 0xFF makes a length or count very large and also occurs nowhere in valid UTF-8, so
            // it tries the bounds checks and the JSON writer alike. Each round starts from a new
            // copy, so exactly one position is touched.
            changed[at] = static_cast<char>(0xFF);
            Damage damage;
            ASSERT_TRUE(testsupport::is_json(to_json(f.read(changed, damage)))) << at;
        }
    }
}

}  // namespace

namespace {

// Every file and folder below `folder` (a folder's name ends in "/"), with
// the bytes of each file.
void add_entries(const testkit::MemoryFolder& dir, const std::string& folder,
                 std::map<std::string, std::string>& entries) {
    for (const std::string& name : dir.names_in(folder)) {
        // `names_in` gives bare names, which are joined to the folder here. Names at the top stay
        // without a "./" prefix, so `outbound` and `00ea0005.cut` give "outbound/00ea0005.cut".
        const std::string path = folder == "." ? name : folder + "/" + name;
        if (dir.is_directory(path)) {
            // Folders get an entry of their own, so an empty folder that appears or vanishes is
            // noticed too.
            entries[path + "/"] = "";
            add_entries(dir, path, entries);
        } else {
            entries[path] = dir.read(path);
        }
    }
}

// The map is sorted by path, so two snapshots are equal exactly when they hold the same paths with
// the same bytes, whatever order the folder lists its names in.
std::map<std::string, std::string> snapshot(const testkit::MemoryFolder& dir) {
    std::map<std::string, std::string> entries;
    add_entries(dir, ".", entries);
    return entries;
}

}  // namespace

// A node's files, read in every way the viewer reads them, keep every byte,
// no file comes or goes, and nothing at all is changed on the disk: not
// even the same bytes written again.
TEST_F(ViewerTest, ChangesNothingItReads) {
    write_outbound(dir);
    dir.write("1.msg", viewertest::stored_message());
    dir.write("a.pkt", viewertest::packet());
    dir.write("vorelin.ndx", viewertest::node_index());
    viewertest::write_jam_base(dir, "echo");
    const auto before = snapshot(dir);
    // Guards the comparison at the end: if the snapshot came back empty or nearly so, "nothing
    // changed" would hold without proving anything.
    ASSERT_GT(before.size(), 20u);
    // Wraps the file system only after the files are laid out, so the writes of the test itself
    // are not counted. The runs have to go through `watched`; the `view` of the fixture would
    // bypass the counter.
    testkit::FaultFileSystem watched(dir.file_system());

    // The last three rows force a kind that does not fit the file, so the readers are also watched
    // while they work through bytes that make no sense to them.
    const std::vector<std::vector<std::string>> runs = {
        {"1.msg"},
        {"a.pkt", "--show-passwords"},
        {"vorelin.ndx", "--find", "2:5020/100"},
        {"echo.jhr"},
        {"echo"},
        {"vorelin.cfg"},
        {"vorelin.dmn"},
        {"--kind", "config", "."},
        {"outbound"},
        {"outbound/00ea0005.flo"},
        {"--kind", "message", "a.pkt"},
        {"--kind", "packet", "1.msg"},
        {"--kind", "index", "echo.jdt"},
    };
    for (const auto& args : runs) {
        for (const bool json : {false, true}) {
            std::vector<std::string> all = args;
            if (json)
                all.push_back("--json");
            const ViewRun run = view_on(watched, all);
            // Damaged or unreadable is acceptable here, as some rows misread a file on purpose. A
            // bad command line is not: it yields no report, and a mistyped row would then pass
            // without testing anything.
            EXPECT_NE(run.code, kViewBadCommandLine) << all.front();
        }
    }
    // Compared inside EXPECT_TRUE so that a failure does not print the bytes of every file.
    EXPECT_TRUE(snapshot(dir) == before);
    // Catches what the snapshots cannot, such as a file rewritten with the bytes it already had.
    EXPECT_EQ(watched.changes(), 0);
}

// Each row gives the arguments, the exit code and one text. A refused run must print nothing to
// the report console, so a caller that reads only the output cannot mistake an error for a report.
TEST_F(ViewerTest, CommandLine) {
    dir.write("1.msg", viewertest::stored_message());
    // A name that begins with a dash would be taken for an option; the row with "--" checks that
    // everything after it is a file name.
    dir.write("-dash.msg", viewertest::stored_message());
    dir.write("odd.bin", "neither fish nor fowl");
    // The extension does not say what this is, so one row expects the kind to be found without
    // that help. Another row gives `--kind=message`, which must win over the detected kind.
    dir.write("packet.dat", viewertest::packet());
    // Serves two rows: a value that is no kind, and an option at the end of the line with no value
    // left. Both must get the same message.
    const std::string kKinds =
        "--kind needs one of message, packet, index, jam, config, outbound, flow";
    // Tried with 70000, just too large for the range, and with -1, which has to be read as the
    // value of `--zone` and not as an option of its own.
    const std::string kZones = "--zone needs a zone number from 0 to 65535";
    const std::string kUsage = "Usage: vorelinview [options] FILE\n";
    // The order of checks shows in the rows: `--help` followed by an unknown option is still an
    // error, so help is given only once the whole command line has been accepted, even when a file
    // is named as well.
    const struct {
        std::vector<std::string> args;
        int code;
        // Shown: the start of the output. Otherwise what the error says
        // after "vorelinview: ", and nothing is output.
        std::string said;
    } cases[] = {
        {{"--bogus", "1.msg"}, kViewBadCommandLine, "unknown option --bogus"},
        {{}, kViewBadCommandLine, "no file named"},
        {{"1.msg", "1.msg"}, kViewBadCommandLine, "only one file at a time"},
        {{"--kind", "zip", "1.msg"}, kViewBadCommandLine, kKinds},
        {{"1.msg", "--kind"}, kViewBadCommandLine, kKinds},
        {{"--find", "nowhere", "1.msg"},
         kViewBadCommandLine,
         "--find needs an address, such as 2:5020/100"},
        {{"--zone", "70000", "1.msg"}, kViewBadCommandLine, kZones},
        {{"--zone", "-1", "1.msg"}, kViewBadCommandLine, kZones},
        {{"-h"}, kViewShown, kUsage},
        {{"--help", "--bogus-after-help"},
         kViewBadCommandLine,
         "unknown option --bogus-after-help"},
        {{"1.msg", "--help"}, kViewShown, kUsage},
        {{"--version"}, kViewShown, "vorelinview 3.10.Beta1/Win32\n"},
        {{"missing.msg"}, kViewUnreadable, "missing.msg: No such file or directory"},
        {{"odd.bin"},
         kViewUnreadable,
         "odd.bin: cannot tell what kind of file this is; give --kind"},
        {{"--kind", "outbound", "1.msg"}, kViewUnreadable, "1.msg: not a directory"},
        {{"--kind", "packet", "."},
         kViewUnreadable,
         ".: a directory is shown as an outbound tree or a configuration"},
        {{"packet.dat"}, kViewShown, "path: packet.dat\nkind: packet\n"},
        {{"--kind=message", "packet.dat"}, kViewShown, "path: packet.dat\nkind: stored message\n"},
        {{"--", "-dash.msg"}, kViewShown, "path: -dash.msg\nkind: stored message\n"},
    };
    for (const auto& c : cases) {
        // The rows have no names, so the joined arguments tell which one failed.
        std::string shown;
        for (const std::string& a : c.args)
            shown += a + " ";
        SCOPED_TRACE(shown);
        const ViewRun run = view(c.args);
        EXPECT_EQ(run.code, c.code);
        if (c.code == kViewShown) {
            // Only the start is compared, which keeps the rest of the help text and of the reports
            // out of this table. `substr` shortens the length when the output is too short, so a
            // missing text fails the test instead of throwing.
            EXPECT_EQ(run.out.substr(0, c.said.size()), c.said);
            EXPECT_EQ(run.errors, "");
        } else {
            // A command line the viewer cannot take also points to --help.
            const std::string help =
                c.code == kViewBadCommandLine ? "Try vorelinview --help.\n" : "";
            EXPECT_EQ(run.out, "");
            // The error text is compared in full, including its end: the pointer to `--help`
            // belongs to a bad command line and must not follow an unreadable file.
            EXPECT_EQ(run.errors, "vorelinview: " + c.said + "\n" + help);
        }
    }
}

namespace {

// The codes of the man page's EXIT STATUS, one ".TP" and ".B code" each.
std::set<int> documented_exit_codes() {
    // Reads the real source tree, through a path set by the build. If the page cannot be opened
    // the loop below never runs and the set stays empty, which fails the comparison in the test.
    std::ifstream page(std::string(VORELIN_SOURCE_DIR) + "/doc/man/vorelinview.1");
    std::set<int> codes;
    std::string line;
    bool in_section = false;
    bool after_tag = false;
    // A code counts only in the EXIT STATUS section and only when its ".B" line comes directly
    // after a ".TP" line. For example ".TP" followed by ".B 3" adds 3, while a bold number in
    // running text is passed over.
    while (std::getline(page, line)) {
        // `rfind` with position 0 asks whether the line starts with the text. Every section
        // heading sets the flag anew, so the next one after EXIT STATUS ends the search.
        if (line.rfind(".SH", 0) == 0)
            in_section = line == ".SH EXIT STATUS";
        else if (in_section && after_tag && line.rfind(".B ", 0) == 0)
            codes.insert(std::stoi(line.substr(3)));
        // Set last, so that the test above sees whether the line before was the tag.
        after_tag = line == ".TP";
    }
    return codes;
}

// Compares in both directions: a code missing from the page and a documented code missing from the
// list each make the sets differ. A new exit code has to be added to `kViewerExits` as well as to
// the page, since the enum itself is not looked at.
TEST(ViewerExitCodes, AreTheDocumentedOnes) {
    std::set<int> named;
    for (const ViewerExit code : kViewerExits)
        named.insert(code);
    EXPECT_EQ(named, documented_exit_codes());
    // The set drops repeated values, so a smaller size than the array means that a code was listed
    // twice, which the comparison above would not notice.
    EXPECT_EQ(named.size(), std::size(kViewerExits)) << "each code named once";
}

}  // namespace

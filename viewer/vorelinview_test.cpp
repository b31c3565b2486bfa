#include "viewer/vorelinview.h"

#include <gtest/gtest.h>

#include "tests/support/json_syntax.h"
#include "tests/support/scoped_chdir.h"
#include "tests/support/temp_dir.h"
#include "viewer/viewer_test_fixtures.h"

namespace {

struct ViewRun {
    int code = -1;
    std::string out;
    std::string errors;
};

ViewRun view(const std::vector<std::string>& args) {
    platform::StringConsole console;
    platform::StringConsole errors;
    const platform::Env env = platform::process_env();
    ViewRun run;
    run.code =
        run_vorelinview(platform::Env{env.fs, env.clock, env.starter, console}, errors, args);
    run.out = console.text();
    run.errors = errors.text();
    return run;
}

class ViewerTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    testsupport::ScopedChdir here{dir.path()};
};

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
    EXPECT_EQ(run.out.find("SECRET"), std::string::npos);
    EXPECT_NE(view({"--show-passwords", "a.pkt"}).out.find("  password: SECRET\n"),
              std::string::npos);
}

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
        EXPECT_NE(view({"--find=" + std::string(l.address), "vorelin.ndx"}).out.find(l.answer),
                  std::string::npos);
    }
}

TEST_F(ViewerTest, JamBaseByAnyOfItsFiles) {
    viewertest::write_jam_base(dir, "echo");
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
    for (const char* name : {"echo.jhr", "echo.jdt", "echo.JDX", "echo.jlr", "echo"}) {
        SCOPED_TRACE(name);
        const ViewRun run = view({"--kind", "jam", name});
        EXPECT_EQ(run.code, kViewShown);
        EXPECT_EQ(run.out, "path: " + std::string(name) + "\n" + expected);
    }
}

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
              "damage: (none)\n");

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
             "        zone list: 1,2,3\n",
         }) {
        EXPECT_NE(all.out.find(part), std::string::npos) << part << "\n" << all.out;
    }
}

}  // namespace

namespace {

// A node's outbound tree: zone 2 plain, zone 3 with extension, a point
// directory, busy flags, flow files listing present, missing and packet
// files, and a file the tree does not know.
void write_outbound(const testsupport::TempDir& dir) {
    viewertest::write_configuration(dir);
    dir.write("outbound/00ea0005.cut", viewertest::packet());
    dir.write("outbound/00ea0005.flo",
              "^files/report.zip\r\n#files/gone.txt\r\nfiles/pk.pkt\r\n");
    dir.write("outbound/00ea0005.bsy", "");
    dir.write("outbound/00ea0005.pnt/00000007.hlo", "~files/report.zip\r\n");
    dir.write("outbound/00ea0005.pnt/00000007.req", "FILES\r\nNODELIST.Z*\r\n");
    dir.write("outbound/readme.txt", "x");
    dir.write("outbound.003/00010001.out", viewertest::packet_header_bytes() + std::string(2, '\0'));
    dir.write("outbound.xyz/00010001.out", "not a zone directory");
    dir.write("files/report.zip", "0123456789");
    dir.write("files/pk.pkt", viewertest::packet());
}

}  // namespace

TEST_F(ViewerTest, OutboundTreeOfOneNode) {
    write_outbound(dir);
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
    EXPECT_NE(view({"--zone", "5", "outbound"}).out.find("    zone: 5\n    addresses:\n"
                                                         "      [1]\n        address: 5:234/5\n"),
              std::string::npos);
    std::filesystem::remove(dir.file("vorelin.dmn"));
    EXPECT_NE(view({"outbound"}).out.find("    zone: unknown (give --zone)\n    addresses:\n"
                                          "      [1]\n        address: 234/5\n"),
              std::string::npos);
}

TEST_F(ViewerTest, DamagedPacketsInTheOutboundAreListed) {
    write_outbound(dir);
    const std::string cut = viewertest::packet();
    dir.write("outbound/00ea0005.cut", cut.substr(0, cut.size() - 10));
    const ViewRun run = view({"outbound"});
    EXPECT_EQ(run.code, kViewDamaged);
    EXPECT_NE(run.out.find("damage:\n  outbound/00ea0005.cut: message 2 at offset 140 is cut off\n"),
              std::string::npos)
        << run.out;
}

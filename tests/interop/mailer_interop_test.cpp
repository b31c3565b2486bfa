// The outbound and the packets against the programs a real node runs them
// with: crashmail tosses what PACK, PACKPKT and MAKEPKT wrote, two binkd
// nodes carry an outbound the tracker filled from one to the other, and a
// packet that crashwrite wrote unpacks with /U.
//
// crashmail tosses only files named with eight characters and .pkt, renames
// what it rejects to .bad and exits 0 whatever happened: the tests judge it
// by the .bad files, its log and the messages it wrote. binkd resolves
// relative flow-file paths from its own working directory, drops netmail
// packets of 60 bytes or less unsent and skips a node whose .bsy exists;
// while it sends a node's files it holds that node's .bsy.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "formats/packet.h"
#include "formats/stored_message.h"
#include "testing/message_builder.h"
#include "testing/packet_builder.h"
#include "tests/support/binkd_config.h"
#include "tests/support/local_port.h"
#include "tests/support/node_dir.h"
#include "tests/support/peer_process.h"
#include "tests/support/run_program.h"
#include "tests/support/script_run.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Peer = testsupport::PeerProcess;
using testkit::MessageBuilder;
using testsupport::accepts_connections;
using testsupport::binkd_config;
using testsupport::find_peer;
using testsupport::free_port;

// Lists the regular files directly in `dir`, without going into subdirectories. `extension`
// includes its dot and is compared exactly, so ".pkt" does not match "A.PKT"; left empty, it lets
// every file through.
std::vector<fs::path> files_in(const fs::path& dir, const std::string& extension = "") {
    std::vector<fs::path> found;
    // The directory iterator throws on a missing directory. Returning an empty list lets a test
    // ask about a directory that a program may not have created, but "missing" and "empty" then
    // look the same to the caller.
    if (!fs::exists(dir))
        return found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension))
            found.push_back(entry.path());
    }
    // Directory order is unspecified; sorting keeps indexes and failure messages stable between
    // runs.
    std::sort(found.begin(), found.end());
    return found;
}

// Serves the failure messages only: file names without their directories, each followed by a
// space.
std::string names_of(const std::vector<fs::path>& paths) {
    std::string all;
    for (const fs::path& p : paths)
        all += p.filename().string() + " ";
    return all;
}

// A stored message as a reader sees it.
struct Stored {
    StoredMessageHeader header;
    std::string text;  // the body up to its NUL
};

Stored read_stored(testsupport::NodeDir& node, const fs::path& path) {
    // NodeDir::read takes a path relative to the node's root, while files_in returns paths that
    // start with that root.
    const std::string bytes = node.read(fs::relative(path, node.path()).string());
    Stored m;
    m.header = decode_message_header(bytes);
    // The body starts at byte 190, right after the fixed header. The size test is needed because
    // substr throws when its start lies past the end; a file of 190 bytes or fewer gives an empty
    // text.
    const std::string body = bytes.size() > 190 ? bytes.substr(190) : "";
    // Without a NUL, find returns npos and substr keeps the whole body, so an unterminated body is
    // not reported here.
    m.text = body.substr(0, body.find('\0'));
    return m;
}

// The body lines that are not control lines.
Lines text_lines(const std::string& text) {
    Lines lines;
    size_t start = 0;
    while (start < text.size()) {
        // CR and LF each end a line, so CR LF produces an empty line between them, dropped below.
        // Blank lines of the message are lost in the same way, and a comparison on the result
        // cannot notice them.
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        // rfind with position 0 can match only at the start of the line, so it is a prefix test.
        // The check for an empty line has to come before line[0] is looked at.
        if (!line.empty() && line[0] != '\x01' && line.rfind("SEEN-BY", 0) != 0)
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

struct Netmail {
    std::string from_name;
    std::string to_name;
    std::string subject;
    std::string line;  // the one text line
};

// Netmail from 2:5020/200 to 1:234/56, as the tracker's node holds it.
std::string stored_netmail(const Netmail& n, const std::string& msgid) {
    MessageBuilder m;
    m.header.from_name = n.from_name;
    m.header.to_name = n.to_name;
    m.header.subject = n.subject;
    // from and to get only net and node; the zones 2 and 1 are carried by the INTL line below,
    // which names the destination first and the origin second.
    m.from(5020, 200).to(234, 56);
    m.kludge("INTL 1:234/56 2:5020/200").kludge("MSGID: 2:5020/200 " + msgid);
    m.line(n.line);
    return m.bytes();
}

struct MailerInterop : ::testing::Test {
    testsupport::NodeDir node;

    MailerInterop() {
        // Clears two bits and leaves 0xFF7D. Some tests compare the whole list of log lines, so
        // extra lines of these two kinds would make them fail.
        node.config.log_mask = 0xFFFF & ~0x0080 & ~0x0002;  // no debug, no reader warnings
        // The node's configuration names this script. Tests that start the tracker themselves,
        // without run(), have to write test.scr and the configuration files first.
        node.scripts.push_back({"test.scr"});
    }

    Lines run(const std::string& script) { return testsupport::run_test_script(node, script); }
};

// crashmail with a *.msg netmail area for 1:234/56 in `dir`.
void write_crashmail_prefs(testsupport::NodeDir& node, const std::string& dir) {
    const std::string d = node.file(dir);
    // Creates the directories that the preferences below point at, before crashmail is started.
    for (const char* sub : {"inbound", "outbound", "tmp", "netmail"})
        fs::create_directories(fs::path(d) / sub);
    // AKA and the NETMAIL area carry the address to which the tests send, 1:234/56. The dupe mode
    // matters as well: the toss test delivers the same two messages, MSGIDs included, in two
    // packets and expects both copies to be stored.
    node.write(dir + "/crashmail.prefs",
               "SYSOP \"Sysop\"\n"
               "LOGFILE \"" +
                   d +
                   "/crashmail.log\"\n"
                   "LOGLEVEL 6\n"
                   "DUPEFILE \"" +
                   d +
                   "/dupes\" 200\n"
                   "DUPEMODE IGNORE\n"
                   "STATSFILE \"" +
                   d +
                   "/crashmail.stats\"\n"
                   "INBOUND \"" +
                   d +
                   "/inbound\"\n"
                   "OUTBOUND \"" +
                   d +
                   "/outbound\"\n"
                   "TEMPDIR \"" +
                   d +
                   "/tmp\"\n"
                   "CREATEPKTDIR \"" +
                   d +
                   "/tmp\"\n"
                   "PACKETDIR \"" +
                   d +
                   "/outbound\"\n"
                   "NOROUTE\n"
                   "AKA 1:234/56\n"
                   "DOMAIN \"FidoNet\"\n"
                   "NETMAIL \"NETMAIL\" 1:234/56 MSG \"" +
                   d + "/netmail\"\n");
}

// Two stored messages pass through three commands, giving one .out, one .pkt and two receipt
// packets. All four go into crashmail's inbound, and the *.msg files it writes are read back and
// compared with the input.
TEST_F(MailerInterop, CrashmailTossesWhatPackPackpktAndMakepktWrote) {
    const std::optional<std::string> crashmail = find_peer("crashmail");
    if (!crashmail)
        GTEST_SKIP() << "crashmail is not installed (Debian package crashmail); "
                        "the packets were not tossed by a peer";

    // The sender names must differ from each other and from the robot's: the checks below use
    // from_name to find which message a tossed file came from.
    const std::vector<Netmail> packed = {
        {"Ivan Petrov", "Olga Smirnova", "Meeting on Friday", "See you at the club."},
        {"Anna Kuznetsova", "Boris Volkov", "Re: nodelist", "The segment is sent."},
    };
    node.write("netmail/1.msg", stored_netmail(packed[0], "00000001"));
    node.write("netmail/2.msg", stored_netmail(packed[1], "00000002"));
    node.write("notice.tpl", "Your mail arrived.\nThank you.\n");
    fs::create_directories(node.path() / "pkts");
    node.config.packet_dir = "pkts";
    // The script runs for each message found, so PACK and PACKPKT each take both messages, while
    // MAKEPKT writes a packet per message. Nothing is deleted between the commands.
    const Lines log =
        run("PACK n 1:234/56\nPACKPKT n 1:234/56\n"
            "MAKEPKT \"Vorelin Robot\" 2:5020/100 \"Sysop\" 1:234/56 \"Receipt\" NETMAIL "
            "notice.tpl 1:234/56\n");
    for (const std::string& line : log)
        EXPECT_NE(line.substr(0, 1), "!") << line;

    write_crashmail_prefs(node, "peer");
    const fs::path inbound = node.path() / "peer/inbound";
    // The name is the destination in hexadecimal, four digits each for net and node: 234 is 00ea
    // and 56 is 0038; the .001 of the directory is zone 1. Both files get new names because
    // crashmail would not take a .out and the two must not collide.
    fs::copy_file(node.path() / "outbound.001/00ea0038.out", inbound / "0000000a.pkt");
    fs::copy_file(node.path() / "outbound.001/00ea0038.pkt", inbound / "0000000b.pkt");
    const std::vector<fs::path> made = files_in(node.path() / "pkts", ".pkt");
    ASSERT_EQ(made.size(), 2u) << names_of(made);
    // These packets keep the names MAKEPKT gave them, so the toss also shows that those names have
    // the form crashmail accepts.
    for (const fs::path& p : made)
        fs::copy_file(p, inbound / p.filename());

    Peer toss({*crashmail, "SETTINGS", node.file("peer/crashmail.prefs"), "TOSS", "NOSECURITY"},
              node.path() / "peer", 60);
    EXPECT_EQ(toss.wait(), 0);

    const std::string cm_log = node.read("peer/crashmail.log");
    // A rejected packet would stay here as .bad and an ignored one under its own name, so an empty
    // inbound rules out both.
    EXPECT_TRUE(files_in(inbound).empty())
        << "tossed and removed, none renamed to .bad: " << names_of(files_in(inbound)) << "\n"
        << cm_log;
    EXPECT_NE(cm_log.find("Bad messages:      0"), std::string::npos) << cm_log;
    // Two messages from PACK, the same two from PACKPKT and two receipts make 6. The spaces belong
    // to crashmail's log layout and have to match exactly.
    EXPECT_NE(cm_log.find("Imported messages:      6"), std::string::npos) << cm_log;

    // Each packed message twice (PACK and PACKPKT), each receipt once.
    std::map<std::string, int> seen;
    for (const fs::path& p : files_in(node.path() / "peer/netmail", ".msg")) {
        const Stored m = read_stored(node, p);
        const std::string key =
            m.header.from_name + "|" + m.header.to_name + "|" + m.header.subject;
        ++seen[key];
        EXPECT_EQ(m.header.dest_net, 234) << key;
        EXPECT_EQ(m.header.dest_node, 56) << key;
        // Receipts have another origin and a body made from the template, so they are checked here
        // and skip the comparison with `packed`.
        if (m.header.from_name == "Vorelin Robot") {
            EXPECT_EQ(m.header.orig_net, 5020) << key;
            EXPECT_EQ(m.header.orig_node, 100) << key;
            EXPECT_EQ(text_lines(m.text),
                      (Lines{"Your mail arrived.", "Thank you.",
                             "--- Vorelin 3.10.Beta1/Win32 netmail tracker for FidoNet-technology "
                             "networks",
                             " * Origin: Vorelin 3.10.Beta1/Win32 netmail tracker for "
                             "FidoNet-technology networks (2:5020/100)"}))
                << key;
            continue;
        }
        EXPECT_EQ(m.header.orig_net, 5020) << key;
        EXPECT_EQ(m.header.orig_node, 200) << key;
        // The closing CR is part of the search, so that a longer address such as 2:5020/2001 does
        // not pass as 2:5020/200.
        EXPECT_NE(m.text.find("\x01INTL 1:234/56 2:5020/200\r"), std::string::npos) << key;
        // Without this flag a message from an unexpected sender would match no entry and its body
        // would go unchecked in silence.
        bool known = false;
        for (const Netmail& n : packed) {
            if (n.from_name == m.header.from_name) {
                known = true;
                EXPECT_EQ(text_lines(m.text), Lines{n.line}) << key;
            }
        }
        EXPECT_TRUE(known) << key;
    }
    std::map<std::string, int> expected;
    for (const Netmail& n : packed)
        expected[n.from_name + "|" + n.to_name + "|" + n.subject] = 2;
    expected["Vorelin Robot|Sysop|Receipt"] = 2;  // one packet per scanned message
    // Comparing the whole maps catches a lost message, an extra copy and an unexpected one alike,
    // which the checks inside the loop cannot do.
    EXPECT_EQ(seen, expected);
}

// Fills the outbound in two tracker runs, keeps copies of what lies there, then lets one binkd
// poll another and compares what arrived. The sender must also have cleared its outbound.
TEST_F(MailerInterop, BinkdSendsTheFilledOutboundToASecondNode) {
    const std::optional<std::string> binkd = find_peer("binkd");
    if (!binkd)
        GTEST_SKIP() << "binkd is not installed (Debian package binkd); "
                        "the outbound was not sent by a peer";

    node.write("netmail/1.msg",
               stored_netmail({"Ivan Petrov", "Olga Smirnova", "Meeting", "Friday."}, "00000001"));
    MessageBuilder attach;
    // In a file-attach message the subject is the name of the file, which the tracker looks for in
    // attach_dir.
    attach.header.subject = "report.txt";
    attach.from(5020, 200).to(234, 56).attributes(0x0010);  // file attached
    attach.kludge("INTL 1:234/56 2:5020/200").line("The report.");
    fs::create_directories(node.path() / "files");
    node.write("files/report.txt", "Figures of the month.\n");
    node.config.attach_dir = node.file("files");
    // Both commands pack the same message, into the .out and the .pkt, before DELETE erases it;
    // 2.msg is then the only message left for the ATTACH run.
    EXPECT_EQ(run("PACK n 1:234/56\nPACKPKT n 1:234/56\nDELETE\n"),
              (Lines{
                  "+ netmail/1.msg Message From 2:5020/200 to 1:234/56 Packed to 1:234/56",
                  "+ netmail/1.msg Message From 2:5020/200 to 1:234/56 Packed to 1:234/56",
                  "# netmail/1.msg Erased",
              }));
    // Written only after the first run, whose PACK commands would otherwise have met it too.
    node.write("netmail/2.msg", attach.bytes());
    EXPECT_EQ(run("ATTACH n 1:234/56 kill\n"),
              (Lines{"+ netmail/2.msg Attached report.txt To 1:234/56"}));
    // Read now, because binkd removes both files once they are sent and the comparison below needs
    // their bytes.
    const std::string out = node.read("outbound.001/00ea0038.out");
    const std::string pkt = node.read("outbound.001/00ea0038.pkt");
    ASSERT_GT(out.size(), 60u) << "binkd drops smaller netmail packets unsent";
    // The .flo lists its files in the order the commands added them. The "^" in front of a name
    // tells the mailer to delete that file after sending it.
    EXPECT_EQ(node.read("outbound.001/00ea0038.flo"), "^" + node.file("outbound.001/00ea0038.pkt") +
                                                          "\r\n^" + node.file("files/report.txt") +
                                                          "\r\n");

    const int sender_port = free_port();
    const int receiver_port = free_port();
    ASSERT_NE(sender_port, 0);
    ASSERT_NE(receiver_port, 0);
    fs::create_directories(node.path() / "peer/inbound");
    fs::create_directories(node.path() / "peer/outbound");
    fs::create_directories(node.path() / "inbound");
    // The ports are crossed: each node listens on its own and knows the other's as its peer. The
    // sender's outbound belongs to zone 2, which is why mail for zone 1 lies in outbound.001.
    node.write("binkd.cfg", binkd_config(node.path().string(), "2:5020/100", 2, sender_port,
                                         "1:234/56", receiver_port));
    node.write("peer/binkd.cfg", binkd_config(node.file("peer"), "1:234/56", 1, receiver_port,
                                              "2:5020/100", sender_port));

    Peer receiver({*binkd, "-s", "binkd.cfg"}, node.path() / "peer", 60);
    // Tries for about 10 seconds, 100 times 100 ms. The sender must not start earlier, since a
    // poll of a node that does not listen yet would carry nothing.
    for (int i = 0; i < 100 && !accepts_connections(receiver_port); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(accepts_connections(receiver_port)) << "binkd did not listen";
    // With -p binkd polls and then exits by itself, so waiting for it is waiting for the end of
    // the session.
    Peer sender({*binkd, "-p", "binkd.cfg"}, node.path(), 60);
    EXPECT_EQ(sender.wait(), 0) << node.read("binkd.log");

    // binkd gives a netmail packet a name of its own on the way.
    const std::vector<fs::path> got = files_in(node.path() / "peer/inbound");
    std::vector<std::string> contents;
    for (const fs::path& p : got)
        contents.push_back(node.read("peer/inbound/" + p.filename().string()));
    // Since one name changes in transit, files are matched by content; both lists are sorted
    // because the order of names says nothing about the order of contents.
    std::sort(contents.begin(), contents.end());
    std::vector<std::string> expected = {out, pkt, "Figures of the month.\n"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(contents, expected) << names_of(got) << "\n" << node.read("binkd.log");
    // Files sent through the .flo keep their names; only the .out arrives under another.
    EXPECT_TRUE(node.exists("peer/inbound/00ea0038.pkt")) << names_of(got);
    EXPECT_TRUE(node.exists("peer/inbound/report.txt")) << names_of(got);

    for (const char* sent : {"outbound.001/00ea0038.out", "outbound.001/00ea0038.pkt",
                             "outbound.001/00ea0038.flo", "files/report.txt"})
        EXPECT_FALSE(node.exists(sent)) << sent << " was sent and removed";
}

// The MSGID lines of a received packet's messages, after checking that the
// packet parses whole and ends with exactly one terminator.
Lines msgids_of_whole_packet(const std::string& name, const std::string& bytes) {
    // The checks here are EXPECT because gtest's ASSERT macros need a function that returns void.
    // Parsing therefore goes on after a failure, and the later lines have to cope with short
    // input.
    Lines ids;
    EXPECT_GE(bytes.size(), packet::kHeaderSize + packet::kTerminatorSize) << name;
    size_t offset = packet::kHeaderSize;
    PackedMessage m;
    PacketRead read;
    // read_packed_message moves `offset` past each message it reads, which is what ends the loop.
    while ((read = read_packed_message(bytes, offset, m)) == PacketRead::message) {
        const size_t at = m.text.find("\x01MSGID: ");
        // The searched prefix is 8 characters long, so the id starts at at + 8 and runs to the CR,
        // as in "2:5020/200 00000001". A message without a MSGID adds an empty string, so it still
        // counts and spoils the comparison.
        ids.push_back(
            at == std::string::npos ? "" : m.text.substr(at + 8, m.text.find('\r', at) - at - 8));
    }
    EXPECT_EQ(read, PacketRead::end) << name << " is cut";
    // At the end `offset` stands on the terminator, so exactly that many bytes may remain;
    // anything after it fails here.
    EXPECT_EQ(offset + packet::kTerminatorSize, bytes.size()) << name;
    // substr throws for a start past the end, hence the min for a packet that is too short.
    EXPECT_EQ(bytes.substr(std::min(offset, bytes.size())), std::string(2, '\0')) << name;
    return ids;
}

// A crash packet of `count` messages of about 2 KB each, as another tosser
// left it for 1:234/56.
std::string large_packet(int count, Lines& msgids) {
    const NetAddress us{2, 5020, 100, 0};
    const NetAddress link{1, 234, 56, 0};
    testkit::PacketBuilder packet(us, link);
    for (int i = 0; i < count; ++i) {
        PackedHeading m = testkit::packed_heading(us, link);
        m.from_name = "Echo Tosser";
        m.subject = "Part " + std::to_string(i);
        // The id is recorded for the caller as well as written to the packet. For 150 messages the
        // serials run from 1000 to 1149.
        msgids.push_back("2:5020/100 " + std::to_string(1000 + i));
        packet.message(m, "\x01INTL 1:234/56 2:5020/100\r\x01MSGID: " + msgids.back() + "\r" +
                              std::string(2000, 'a' + i % 26) + "\r");
    }
    return packet.bytes();
}

// Mail packed for a node while binkd sends the node's large packet: with
// the busy-flag mode the run waits for binkd, without it the mail waits for
// the next run. Either way every message arrives exactly once, in packets
// that parse whole.
void pack_while_binkd_sends(testsupport::NodeDir& node, const std::string& binkd,
                            bool busy_flag_mode) {
    // Collects every id that has to arrive: 150 from the large packet and 3 from the mail written
    // later, 153 in all.
    Lines expected;
    node.write("outbound.001/00ea0038.cut", large_packet(150, expected));
    // PACK c addresses the crash mail of the node, the same flavour as the .cut that binkd is busy
    // sending.
    const std::string script =
        std::string(busy_flag_mode ? "BUSYSYSTEMFLAGS\n" : "") + "PACK c 1:234/56\nDELETE\n";

    const int sender_port = free_port();
    const int receiver_port = free_port();
    ASSERT_NE(sender_port, 0);
    ASSERT_NE(receiver_port, 0);
    fs::create_directories(node.path() / "peer/inbound");
    fs::create_directories(node.path() / "peer/outbound");
    fs::create_directories(node.path() / "inbound");
    // About three seconds for the large packet.
    node.write("binkd.cfg", binkd_config(node.path().string(), "2:5020/100", 2, sender_port,
                                         "1:234/56", receiver_port) +
                                "limit-rate all 100k *\n");
    node.write("peer/binkd.cfg", binkd_config(node.file("peer"), "1:234/56", 1, receiver_port,
                                              "2:5020/100", sender_port));
    Peer receiver({binkd, "-s", "binkd.cfg"}, node.path() / "peer", 90);
    for (int i = 0; i < 100 && !accepts_connections(receiver_port); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(accepts_connections(receiver_port)) << "binkd did not listen";

    // Optional, so that the same variable can hold a second binkd process for the later poll.
    std::optional<Peer> sender;
    sender.emplace(std::vector<std::string>{binkd, "-p", "binkd.cfg"}, node.path(), 60);
    // Once binkd holds the node and bytes arrive, the session is under way.
    auto receiving = [&] {
        if (!node.exists("outbound.001/00ea0038.bsy"))
            return false;
        for (const auto& entry : fs::recursive_directory_iterator(node.path() / "peer/inbound"))
            if (entry.is_regular_file() && entry.file_size() > 0)
                return true;
        return false;
    };
    for (int i = 0; i < 300 && !receiving(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Asks once more after the loop, which gives up after about 6 seconds; the tracker must not
    // start unless the transfer is running at this point.
    ASSERT_TRUE(receiving()) << "binkd did not start sending\n" << node.read("binkd.log");

    for (int i = 1; i <= 3; ++i) {
        const std::string id = "0000000" + std::to_string(i);
        // The mail is written only now, so that it cannot have been packed before the session
        // began.
        node.write("netmail/" + std::to_string(i) + ".msg",
                   stored_netmail({"Ivan Petrov", "Olga Smirnova", "New " + id, "Packed."}, id));
        expected.push_back("2:5020/200 " + id);
    }
    // run() is not used here because the tracker has to work beside binkd; the files it needs are
    // therefore written by hand.
    node.write_config_files();
    node.write("test.scr", script);
    const std::string tracker = testsupport::built_program("vorelinn");
    Peer during({tracker, "/Q"}, node.path(), 60);
    if (!busy_flag_mode) {
        EXPECT_EQ(during.wait(), 0);
        // An empty poll result means that binkd is still running, which proves that the tracker
        // did not wait for it. The messages must still be there although the script contains
        // DELETE.
        EXPECT_TRUE(sender->poll() == std::nullopt) << "the run ended while binkd sent";
        for (int i = 1; i <= 3; ++i)
            EXPECT_TRUE(node.exists("netmail/" + std::to_string(i) + ".msg"))
                << "kept for the next run";
    }
    EXPECT_EQ(sender->wait(), 0) << node.read("binkd.log");
    // In busy-flag mode this is the first wait for the tracker, which can finish only after binkd
    // lets the node go; in the other mode it repeats the earlier result.
    EXPECT_EQ(during.wait(), 0);
    if (!busy_flag_mode) {
        // With the node free again, a second run packs what the first one left.
        Peer next({tracker, "/Q"}, node.path(), 60);
        EXPECT_EQ(next.wait(), 0);
    }
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(node.exists("netmail/" + std::to_string(i) + ".msg")) << "packed and erased";
    // A flag left behind by either program would make the next poll skip the node.
    EXPECT_FALSE(node.exists("outbound.001/00ea0038.bsy"));
    // The second session carries whatever the first did not take, above all the newly packed mail.
    sender.emplace(std::vector<std::string>{binkd, "-p", "binkd.cfg"}, node.path(), 60);
    EXPECT_EQ(sender->wait(), 0) << node.read("binkd.log");
    EXPECT_FALSE(node.exists("outbound.001/00ea0038.cut")) << "all sent";

    Lines received;
    // Takes every file whatever its name, so a partly received file left in the inbound would be
    // parsed as a packet and fail.
    for (const fs::path& p : files_in(node.path() / "peer/inbound"))
        for (const std::string& id : msgids_of_whole_packet(
                 p.filename().string(), node.read("peer/inbound/" + p.filename().string())))
            received.push_back(id);
    std::sort(received.begin(), received.end());
    std::sort(expected.begin(), expected.end());
    // Order does not matter, but number does: a message sent twice gives 154 ids against 153, a
    // lost one 152.
    EXPECT_EQ(received, expected) << names_of(files_in(node.path() / "peer/inbound")) << "\n"
                                  << node.read("binkd.log");
}

TEST_F(MailerInterop, MailForANodeBinkdSendsToWaitsForTheNextRunAndArrivesOnce) {
    const std::optional<std::string> binkd = find_peer("binkd");
    if (!binkd)
        GTEST_SKIP() << "binkd is not installed (Debian package binkd); "
                        "no packet was sent while the tracker packed";
    pack_while_binkd_sends(node, *binkd, false);
}

TEST_F(MailerInterop, MailForANodeBinkdSendsToWaitsInBusyFlagModeAndArrivesOnce) {
    const std::optional<std::string> binkd = find_peer("binkd");
    if (!binkd)
        GTEST_SKIP() << "binkd is not installed (Debian package binkd); "
                        "no packet was sent while the tracker packed";
    pack_while_binkd_sends(node, *binkd, true);
}

// The opposite direction: a packet from a foreign program is unpacked by the tracker, and the
// single stored message has to show the names, addresses and text given to crashwrite.
TEST_F(MailerInterop, APacketThatCrashwriteWroteUnpacksIntoStoredMessages) {
    const std::optional<std::string> crashwrite = find_peer("crashwrite");
    if (!crashwrite)
        GTEST_SKIP() << "crashwrite is not installed (Debian package crashmail); "
                        "no peer's packet was unpacked";

    fs::create_directories(node.path() / "inbound");
    node.write("letter.txt", "Hello from the other side.\nSecond line.\n");
    Peer write({*crashwrite, "DIR", node.file("inbound"), "FROMNAME", "Olga Smirnova", "FROMADDR",
                "1:234/56", "TONAME", "Ivan Petrov", "TOADDR", "2:5020/100", "SUBJECT",
                "Packet from a peer", "TEXT", node.file("letter.txt")},
               node.path(), 30);
    ASSERT_EQ(write.wait(), 0);
    // A single packet has to be there, so that the one stored message below can only come from it.
    ASSERT_EQ(files_in(node.path() / "inbound", ".pkt").size(), 1u);

    node.write_config_files();
    node.write("test.scr", "");
    // Both directory names are relative and are resolved from the node's root, the working
    // directory of the run.
    const auto result = testsupport::run_program(testsupport::built_program("vorelinn"),
                                                 {"/Q", "/U", "inbound", "netmail"}, node.path());
    EXPECT_EQ(result.exit_code, 0) << result.console;
    EXPECT_TRUE(files_in(node.path() / "inbound").empty()) << "the packet goes once stored";

    const std::vector<fs::path> stored = files_in(node.path() / "netmail", ".msg");
    ASSERT_EQ(stored.size(), 1u) << names_of(stored);
    const Stored m = read_stored(node, stored[0]);
    EXPECT_EQ(m.header.from_name, "Olga Smirnova");
    EXPECT_EQ(m.header.to_name, "Ivan Petrov");
    EXPECT_EQ(m.header.subject, "Packet from a peer");
    EXPECT_EQ(m.header.orig_net, 234);
    EXPECT_EQ(m.header.orig_node, 56);
    EXPECT_EQ(m.header.dest_net, 5020);
    EXPECT_EQ(m.header.dest_node, 100);
    // The header checks above cover only net and node, so this line is what confirms the zones,
    // destination first.
    EXPECT_NE(m.text.find("\x01INTL 2:5020/100 1:234/56\r"), std::string::npos) << m.text;
    // text_lines splits at CR and LF alike, so the check does not depend on how crashwrite
    // converted the line ends of letter.txt.
    EXPECT_EQ(text_lines(m.text), (Lines{"Hello from the other side.", "Second line."})) << m.text;
}

}  // namespace

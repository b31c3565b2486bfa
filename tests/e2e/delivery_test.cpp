// Mail delivery inside real vorelinn runs: scripts that pack netmail into
// the outbound tree, attach and request files, honour the mailer's busy
// flags; and /U, which turns packets back into stored messages.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "formats/packet.h"
#include "formats/stored_message.h"
#include "testing/message_builder.h"
#include "testing/packet_builder.h"
#include "tests/support/background_run.h"
#include "tests/support/node_dir.h"
#include "tests/support/run_program.h"
#include "tests/support/script_run.h"

namespace {

using Lines = std::vector<std::string>;
using testkit::MessageBuilder;
// A zero word where the next message would begin closes a packet. The count is given because the
// literal "\0\0" would make an empty string.
const std::string kEnd(2, '\0');

// GoogleTest builds a new fixture for each test, so a test may change the node's configuration,
// index or domains without touching the others.
struct DeliveryRun : ::testing::Test {
    testsupport::NodeDir node;

    DeliveryRun() {
        // The tests compare whole lists of log lines, so a level left on here would add lines they
        // don't expect. Tests that check warnings set the mask again.
        node.config.log_mask = 0xFFFF & ~0x0080 & ~0x0002;  // no debug, no reader warnings
        node.scripts.push_back({"test.scr"});
    }

    // To 1:234/56 from 2:5020/200, as a remote point's tosser leaves it.
    static MessageBuilder message(const std::string& text) {
        MessageBuilder m;
        m.header.subject = "Netmail";
        m.from(5020, 200).to(234, 56);
        // from() and to() set only nets and nodes, so the zones come from the INTL line,
        // destination first. The tests count on zone 1 here, as it decides the outbound folder.
        m.kludge("INTL 1:234/56 2:5020/200").kludge("MSGID: 2:5020/200 0badcafe");
        m.line(text);
        return m;
    }

    Lines run(const std::string& script) { return testsupport::run_test_script(node, script); }

    // The messages of a packet, checked to be whole and to end with exactly
    // one terminator.
    std::vector<PackedMessage> messages_of(const std::string& packet_bytes) const {
        std::vector<PackedMessage> messages;
        EXPECT_GE(packet_bytes.size(), packet::kHeaderSize + 2);
        size_t offset = packet::kHeaderSize;
        PackedMessage m;
        // read_packed_message moves offset past each message it returns. The loop ends on any
        // other result, a damaged message as well as the terminator, so the two checks below must
        // tell these apart.
        while (read_packed_message(packet_bytes, offset, m) == PacketRead::message)
            messages.push_back(m);
        EXPECT_EQ(offset, packet_bytes.size() - 2) << "ends right after the terminator";
        EXPECT_EQ(packet_bytes.substr(offset), kEnd);
        return messages;
    }
};

TEST_F(DeliveryRun, PackedMessagesGoIntoOnePacketAndTheStoredOnesAreErased) {
    node.write("netmail/1.msg", message("First").bytes());
    // Only the second message carries 0x0008. Both headings must come out as 0, which shows that
    // pack_clear_attrs is applied to the packed copy.
    node.write("netmail/2.msg", message("Second").attributes(0x0008).bytes());
    node.config.pack_clear_attrs = 0x0008;  // SNT
    // The originals go once the packet is on the disk, with the batch.
    EXPECT_EQ(run("TOADR 1:234/56\nPACK x 1:234/56 2:5020/100 SeCrEt\nDELETE\n"),
              (Lines{
                  "+ netmail/1.msg Message From 2:5020/200 to 1:234/56 Packed to 1:234/56",
                  "+ netmail/2.msg Message From 2:5020/200 to 1:234/56 Packed to 1:234/56",
                  "# netmail/1.msg Erased",
                  "# netmail/2.msg Erased",
              }));
    // The name is the net and node in hex: 234 is 00ea and 56 is 0038. Zone 1 is not the domain's
    // own zone 2, so the folder gets the suffix .001; mail for zone 2 goes to plain "outbound".
    const std::string bytes = node.read("outbound.001/00ea0038.out");
    const PacketHeader h = decode_packet_header(bytes);
    // The packet comes from the address given to PACK, while the messages in it keep their own
    // sender, 2:5020/200.
    EXPECT_EQ(h.origin, (NetAddress{2, 5020, 100, 0}));
    EXPECT_EQ(h.destination, (NetAddress{1, 234, 56, 0}));
    EXPECT_EQ(h.packet_type, 2);
    // The password field is 8 bytes long, so the six letters are followed by two NULs, and their
    // case is kept.
    EXPECT_EQ(bytes.substr(26, 8), std::string("SeCrEt\0\0", 8));
    // Bytes 44 and 45 hold the capability word 1, low byte first. Bytes 40 and 41 hold the same
    // word with its bytes swapped, which is how a reader recognises a Type 2+ header.
    EXPECT_EQ(bytes.substr(40, 6), std::string("\0\1\0\0\1\0", 6)) << "Type 2+ capability";

    const std::vector<PackedMessage> messages = messages_of(bytes);
    // This stops the test on a wrong count, because the loop below indexes both messages.
    ASSERT_EQ(messages.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const PackedMessage& m = messages[i];
        EXPECT_EQ(m.heading.message_type, 2);
        EXPECT_EQ(m.heading.orig_net, 5020);
        EXPECT_EQ(m.heading.dest_node, 56);
        EXPECT_EQ(m.heading.attributes, 0) << "Sent cleared before packing";
        EXPECT_EQ(m.heading.to_name, "Addressee");
        // The date has 19 characters and its field 20 bytes, so the decoded heading keeps the
        // closing NUL.
        EXPECT_EQ(m.heading.date, std::string("05 Mar 26  09:07:03\0", 20));
        // The expected text stops at the @ of the Via line. What stands between it and the
        // program's name is not compared.
        const std::string text = std::string("\x01INTL 1:234/56 2:5020/200\r") +
                                 "\x01MSGID: 2:5020/200 0badcafe\r" +
                                 (i == 0 ? "First" : "Second") + "\r\x01Via 2:5020/100 @";
        EXPECT_EQ(m.text.substr(0, text.size()), text);
        EXPECT_NE(m.text.find(" Vorelin 3.10.Beta1/Win32\r"), std::string::npos);
    }
    EXPECT_FALSE(node.exists("netmail/1.msg"));
    EXPECT_FALSE(node.exists("netmail/2.msg"));
}

TEST_F(DeliveryRun, PackPktListsThePacketByItsAbsolutePath) {
    // 0x0002 is the Crash attribute, which puts the listing into .clo instead of .flo. The second,
    // ordinary message joins the same packet and must not list it again in a .flo.
    node.write("netmail/1.msg", message("Hi").attributes(0x0002).bytes());
    node.write("netmail/2.msg", message("Hi again").bytes());
    run("PACKPKT\nDELETE\n");
    // canonical() resolves symbolic links in the test folder's path, so that the comparison is
    // with the real absolute path. The ^ before it in the flow file asks the mailer to delete the
    // packet once sent.
    const std::string pkt =
        (std::filesystem::canonical(node.path()) / "outbound.001/00ea0038.pkt").string();
    EXPECT_EQ(node.read("outbound.001/00ea0038.clo"), "^" + pkt + "\r\n");
    EXPECT_FALSE(node.exists("outbound.001/00ea0038.flo"));
    EXPECT_EQ(messages_of(node.read("outbound.001/00ea0038.pkt")).size(), 2u);
}

// A run stopped between making a packet and listing it left the packet
// unlisted: the next PACKPKT to it lists it, and only once.
TEST_F(DeliveryRun, PackPktListsAPacketThatNoFlowFileNamesYet) {
    node.write("netmail/1.msg", message("First").bytes());
    run("PACKPKT\nDELETE\n");
    // The packet stays and only its listing goes, which is the state a stopped run leaves.
    // "Second" must then restore the line and "Third" must find it there and add none.
    std::filesystem::remove(node.path() / "outbound.001/00ea0038.flo");
    for (const char* text : {"Second", "Third"}) {
        node.write("netmail/1.msg", message(text).bytes());
        run("PACKPKT\nDELETE\n");
    }
    const std::string pkt =
        (std::filesystem::canonical(node.path()) / "outbound.001/00ea0038.pkt").string();
    EXPECT_EQ(node.read("outbound.001/00ea0038.flo"), "^" + pkt + "\r\n");
    // All three messages are in the one packet, the one packed before the listing was lost
    // included.
    EXPECT_EQ(messages_of(node.read("outbound.001/00ea0038.pkt")).size(), 3u);
}

// Nothing was written, so the message stays for the next run.
TEST_F(DeliveryRun, AFailedPackKeepsTheMessage) {
    // The parent folder does not exist, so the run fails at the node's .bsy, before any packet is
    // opened. DELETE must then refuse to erase the only copy.
    node.domains[0].outbound_dir = "missing/outbound";
    const std::string bytes = message("Keep me").bytes();
    node.write("netmail/1.msg", bytes);
    EXPECT_EQ(run("PACK\nDELETE\n"),
              (Lines{
                  "! netmail/1.msg Can't create missing/outbound.001/00ea0038.bsy: No such file or "
                  "directory",
                  "! netmail/1.msg Message kept: an earlier hand-over of it failed",
              }));
    EXPECT_EQ(node.read("netmail/1.msg"), bytes);
}

// A packet that a stopped program left without its terminator is cut back
// to its last complete message before anything is added to it.
TEST_F(DeliveryRun, ACutOffPacketIsMendedBeforeItGrows) {
    node.write("netmail/1.msg", message("First").bytes());
    run("PACK\n");
    const std::string sound = node.read("outbound.001/00ea0038.out");
    // The terminator is replaced by the first four bytes of another message: its type 2, low byte
    // first, and one more word. These are the 4 bytes the log reports as dropped.
    const std::string cut_off = sound.substr(0, sound.size() - 2) + std::string("\2\0\1\0", 4);
    node.write("outbound.001/00ea0038.out", cut_off);
    node.config.log_mask = 0xFFFF & ~0x0080;  // warnings too
    // Both addresses of the message are listed now that warnings are logged, as the test expects
    // exactly two log lines.
    node.index.push_back(IndexRecord{1, 234, 56, 0});
    node.index.push_back(IndexRecord{2, 5020, 200, 0});
    node.write("netmail/1.msg", message("Second").bytes());
    const Lines log = run("PACK\n");
    ASSERT_EQ(log.size(), 2u) << log.front();
    EXPECT_EQ(log[0],
              "^ netmail/1.msg Packet outbound.001/00ea0038.out did not end with its terminator: "
              "cut back to its last complete message, 4 bytes dropped");
    const std::string mended = node.read("outbound.001/00ea0038.out");
    // Everything before the old terminator must be unchanged, so mending and adding touch only the
    // end of the packet.
    EXPECT_EQ(mended.substr(0, sound.size() - 2), sound.substr(0, sound.size() - 2));
    const std::vector<PackedMessage> messages = messages_of(mended);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[1].text.find("Second\r"), std::string::npos);
}

TEST_F(DeliveryRun, AttachAndFreqWriteTheMailersLists) {
    node.config.attach_dir = "/srv/fido/files";
    MessageBuilder m = message("Files");
    // The subject names two files, one relative and one absolute. ATTACH puts attach_dir before
    // the first only, while FREQ writes both names as they stand.
    m.header.subject = "nodelist.zip /tmp/diff.arj";
    m.attributes(0x0100);  // Local: the sysop's own
    // KFS asks for the files to be deleted after sending, which is what the ^ before each path in
    // the .flo says.
    m.kludge("FLAGS KFS");
    node.write("netmail/1.msg", m.bytes());
    EXPECT_EQ(run("ATTACH\nFREQ 2:5020/1\n"),
              (Lines{
                  "+ netmail/1.msg Attached nodelist.zip To 1:234/56",
                  "+ netmail/1.msg Attached /tmp/diff.arj To 1:234/56",
                  "+ netmail/1.msg Requested nodelist.zip From 2:5020/1",
                  "+ netmail/1.msg Requested /tmp/diff.arj From 2:5020/1",
              }));
    EXPECT_EQ(node.read("outbound.001/00ea0038.flo"),
              "^/srv/fido/files/nodelist.zip\r\n^/tmp/diff.arj\r\n");
    // The request goes to the system named in the FREQ command, not to the message's addressee:
    // 5020 is 139c in hex.
    EXPECT_EQ(node.read("outbound/139c0001.req"), "nodelist.zip\r\n/tmp/diff.arj\r\n");
}

TEST_F(DeliveryRun, PackWaitsWhileTheMailerHoldsTheSystem) {
    node.write("netmail/1.msg", message("Wait for me").bytes());
    node.write("outbound.001/00ea0038.bsy", "binkd");
    node.write_config_files();
    node.write("test.scr", "BUSYSYSTEMFLAGS\nPACK\nDELETE\n");

    // The tracker runs in the background because it blocks on the flag, while the test plays the
    // mailer that holds it and later lets it go.
    testsupport::BackgroundRun tracker(node.path());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(tracker.running()) << "still waiting for the mailer";
    EXPECT_FALSE(node.exists("outbound.001/00ea0038.out"));
    EXPECT_EQ(node.read("outbound.001/00ea0038.bsy"), "binkd") << "the mailer's flag untouched";
    EXPECT_TRUE(node.exists("netmail/1.msg"));

    std::filesystem::remove(node.path() / "outbound.001/00ea0038.bsy");
    // Waiting for the end of the run comes before the checks below, since the packet and the
    // erasing are complete only then.
    EXPECT_EQ(tracker.wait(), 0);
    EXPECT_EQ(messages_of(node.read("outbound.001/00ea0038.out")).size(), 1u);
    EXPECT_FALSE(node.exists("outbound.001/00ea0038.bsy")) << "our flag is gone again";
    EXPECT_FALSE(node.exists("netmail/1.msg"));
}

// Each text is the whole body of one message, control lines and CRs included. All of them share
// one heading with the attributes 0x0181.
std::string packet_of(std::initializer_list<std::string> texts) {
    const NetAddress remote{1, 234, 56, 0};
    const NetAddress us{2, 5020, 100, 0};
    testkit::PacketBuilder packet(remote, us);
    PackedHeading m = testkit::packed_heading(remote, us);
    m.attributes = 0x0181;
    m.from_name = "Remote";
    m.subject = "Inbound";
    for (const std::string& text : texts)
        packet.message(m, text);
    return packet.bytes();
}

// /U runs before the scan, so the scripts see the unpacked mail at once.
TEST_F(DeliveryRun, UnpackedMailIsScannedInTheSameRun) {
    node.index.push_back(IndexRecord{1, 234, 56, 0});
    node.write("inbound/a.pkt",
               packet_of({"\x01INTL 2:5020/100 1:234/56\r\x01MSGID: 1:234/56 00000001\rOne\r",
                          "\x01INTL 2:5020/100 1:234/56\r\x01MSGID: 1:234/56 00000002\rTwo\r"}));
    // The packet header takes 58 of the 80 bytes. The other 22 are the 14 bytes of fixed words and
    // 8 characters of the date, so the cut falls inside the heading.
    const std::string damaged = packet_of({"Fine\r"}).substr(0, 80);
    node.write("inbound/b.pkt", damaged);
    // A body that begins with an AREA: line is echomail, which is reported and left in its packet.
    node.write("inbound/c.pkt", packet_of({"AREA:R50.SYSOP\rEcho\r"}));
    node.write("test.scr", "FROMADR 1:234/56\nOUTLOG from the packet\n");
    node.config.log_mask = 0xFFFF & ~0x0080;  // warnings too, no debug
    node.write_config_files();
    const auto result = testsupport::run_program(testsupport::built_program("vorelinn"),
                                                 {"/Q", "/U", "inbound", "netmail"}, node.path());
    EXPECT_EQ(result.exit_code, 0) << result.console;
    // All unpacking lines come before the script's lines. Only the two messages of a.pkt reach the
    // scan, as 1.msg and 2.msg.
    EXPECT_EQ(node.log_lines(),
              (Lines{
                  "#  Unpacking inbound/a.pkt",
                  "#  Unpacking inbound/b.pkt",
                  "!  Packet inbound/b.pkt ends in the middle of a message: kept, nothing "
                  "unpacked from it",
                  "#  Unpacking inbound/c.pkt",
                  "^  PKT contains echomail",
                  "- netmail/1.msg from the packet",
                  "- netmail/2.msg from the packet",
              }));
    // Only the packet that was unpacked is removed; the damaged one must also stay the same byte
    // for byte.
    EXPECT_FALSE(node.exists("inbound/a.pkt"));
    EXPECT_EQ(node.read("inbound/b.pkt"), damaged);
    EXPECT_TRUE(node.exists("inbound/c.pkt"));
    const StoredMessageHeader h = decode_message_header(node.read("netmail/1.msg"));
    // Of the packed 0x0181 only 0x0001 is left: 0x0080 and 0x0100 are dropped when the message is
    // stored.
    EXPECT_EQ(h.attributes, 0x0001);
    EXPECT_EQ(h.from_name, "Remote");
}

}  // namespace

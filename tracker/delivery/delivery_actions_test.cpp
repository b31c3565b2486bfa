// PACK, PACKPKT, MAKEPKT, ATTACH, FREQ and the busy-system commands called
// the way the runner calls them, in a node directory with an outbound tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "common/busy_flag.h"
#include "formats/packet.h"
#include "platform/current_directory.h"
#include "tracker/delivery/attach_actions.h"
#include "tracker/delivery/busy_system_actions.h"
#include "tracker/delivery/packing_actions.h"
#include "tracker/script/handler_test_fixture.h"
#include "tracker/state/durable_batch.h"

namespace {

using Lines = std::vector<std::string>;
// A packet ends in two zero bytes where the next message would begin. Appending overwrites them,
// so expected packets carry kEnd once, after the last message.
const std::string kEnd(2, '\0');
const std::string kVia = "\x01Via 2:5020/100 @19700101.000000.UTC+0 Vorelin 3.10.Beta1/Win32\r";

// Builds the fixture on either kind of node, in memory or on the disk. Names from a base class
// that depends on Node are not found by plain lookup, hence the using lines; the classes derived
// from a finished instance below need none.
template <class Node>
class DeliveryTestOn : public HandlerTestOn<Node> {
protected:
    using Base = HandlerTestOn<Node>;
    using Base::delivery;
    using Base::handlers;
    using Base::header;
    using Base::message;
    using Base::message_on_disk;
    using Base::node;
    using Base::run_command;
    using Base::tracker;

    // Sets up one netmail from 2:5020/200 to 1:234/56. The header fields set here are net and
    // node, and the zones come from message.analysis, so a test that changes an address has to
    // keep both in step.
    DeliveryTestOn() {
        register_packing_actions(handlers, delivery);
        register_attach_actions(handlers, delivery);
        register_busy_system_actions(handlers);
        tracker.config.domains = node.domains;
        header.orig_net = 5020;
        header.orig_node = 200;
        header.dest_net = 234;
        header.dest_node = 56;
        message.analysis.origin_text = "2:5020/200";
        message.analysis.destination_text = "1:234/56";
        message.analysis.from_address = NetAddress{2, 5020, 200, 0};
        message.analysis.to_address = NetAddress{1, 234, 56, 0};
    }

    // The packed copy of the fixture's message with `attributes` and `text`.
    std::string packed(uint16_t attributes, const std::string& text) const {
        PackedHeading h;
        h.orig_node = 200;
        h.dest_node = 56;
        h.orig_net = 5020;
        h.dest_net = 234;
        h.attributes = attributes;
        // Nineteen characters and a NUL fill the 20-byte date; the explicit length keeps that NUL
        // in the string.
        h.date = std::string("01 Jan 26  12:00:00\0", 20);
        h.to_name = "Sysop";
        h.from_name = "John Doe";
        h.subject = "Hello World";
        return encode_packed_heading(h) + text + '\0';
    }

    // The origin is 2:5020/100, which PACK uses when the command names none, and not the message's
    // sender 2:5020/200.
    static std::string packet_header(const std::string& password = "") {
        PacketHeader h;
        h.origin = NetAddress{2, 5020, 100, 0};
        h.destination = NetAddress{1, 234, 56, 0};
        h.year = 1970;
        h.password = password;
        return encode_packet_header(h);
    }

    // A handler reports failure by setting hand_over_failed. The flag is cleared first, since
    // otherwise one failed command would make a later one look failed too.
    Outcome outcome_of(Command command, const std::string& arguments) {
        message.hand_over_failed = false;
        run_command(command, arguments);
        return message.hand_over_failed ? Outcome::failed : Outcome::done;
    }

    uint16_t attributes_on_disk() const {
        return decode_message_header(message_on_disk()).attributes;
    }
};

using DeliveryTest = DeliveryTestOn<testkit::MemoryNode>;

// On the disk: a planted symbolic link is part of what is tested.
class DeliveryOnDisk : public DeliveryTestOn<testsupport::NodeDir> {
protected:
    // Lets relative names such as outbound.001 land in the node directory. The base class is built
    // first, so node exists by the time this enters it.
    testsupport::ScopedChdir here{node.path()};
};

TEST_F(DeliveryTest, PackCreatesTheNetmailPacketAndAppendsToIt) {
    open_message("Hello\r");
    EXPECT_EQ(outcome_of(Command::PACK, ""), Outcome::done);
    const std::string first = packet_header() + packed(0, "Hello\r" + kVia);
    // The file name is net and node in hex, 234 = 0x00ea and 56 = 0x0038. The directory suffix is
    // the zone, 1 as 001, while zone 2 uses plain outbound in this setup.
    EXPECT_EQ(node.read("outbound.001/00ea0038.out"), first + kEnd);

    EXPECT_EQ(outcome_of(Command::PACK, ""), Outcome::done);
    // The first packet without its kEnd, then the second copy: appending neither repeats the
    // packet header nor leaves the old end mark in the middle.
    EXPECT_EQ(node.read("outbound.001/00ea0038.out"), first + packed(0, "Hello\r" + kVia) + kEnd);
    const std::string done = "Message From 2:5020/200 to 1:234/56 Packed to 1:234/56";
    EXPECT_EQ(log_lines(), (Lines{logged('+', done), logged('+', done)}));
}

TEST_F(DeliveryTest, FlavourComesFromTheWordOrFromTheMessage) {
    using namespace stored_message;
    // Rows with an empty word show the precedence: hold before crash, crash before direct, direct
    // before immediate. A word given wins over the message, so x yields out even with kCrash and
    // kHold set, and full words such as Direct and hold are taken too.
    const struct {
        const char* arguments;
        uint16_t attributes;
        uint16_t flags;
        const char* packet;
    } cases[] = {
        {"", 0, 0, "out"},
        {"", kCrash | kHold, 0, "hut"},
        {"", kCrash, 0, "cut"},
        {"", 0, kFlagIMM | kFlagDIR, "dut"},
        {"", 0, kFlagIMM, "iut"},
        {"", kCrash, kFlagDIR, "cut"},
        {"x", kCrash | kHold, 0, "out"},
        {"c", 0, 0, "cut"},
        {"Direct", 0, 0, "dut"},
        {"i", 0, 0, "iut"},
        {"hold", 0, 0, "hut"},
    };
    for (const auto& c : cases) {
        // Three rows end in cut, so a packet left from an earlier round could satisfy the check of
        // a later one.
        node.remove_tree("outbound.001");
        header.attributes = c.attributes;
        message.analysis.flags = c.flags;
        open_message();
        run_command(Command::PACK, c.arguments);
        EXPECT_TRUE(node.exists(std::string("outbound.001/00ea0038.") + c.packet))
            << "'" << c.arguments << "' " << c.attributes << " " << c.flags;
        message.file.close();
    }
}

TEST_F(DeliveryTest, PackPktListsANewPacketInTheFlowFileOnce) {
    open_message("Hello\r");
    run_command(Command::PACKPKT, "c");
    const std::string pkt = "outbound.001/00ea0038.pkt";
    // The leading ^ tells the mailer to delete the packet once it is sent; the path is written in
    // full.
    const std::string line = "^" + platform::current_directory() + "/" + pkt + "\r\n";
    EXPECT_EQ(node.read(pkt), packet_header() + packed(0, "Hello\r" + kVia) + kEnd);
    EXPECT_EQ(node.read("outbound.001/00ea0038.clo"), line);

    // The packet is already listed, so the second call adds to it and leaves the flow files alone:
    // the flavour of the first call stays in force and no .hlo appears.
    run_command(Command::PACKPKT, "h");
    EXPECT_EQ(node.read(pkt),
              packet_header() + packed(0, "Hello\r" + kVia) + packed(0, "Hello\r" + kVia) + kEnd);
    EXPECT_EQ(node.read("outbound.001/00ea0038.clo"), line);
    EXPECT_FALSE(node.exists("outbound.001/00ea0038.hlo"));

    node.remove_tree("outbound.001");
    run_command(Command::PACKPKT, "x");
    EXPECT_EQ(node.read("outbound.001/00ea0038.flo"), line);
}

TEST_F(DeliveryTest, AddressesPasswordPointsAndDomainsOfThePacket) {
    DomainEntry other;
    other.domain_name = "@othernet";
    other.outbound_dir = "othernet";
    tracker.config.domains.push_back(other);
    open_message("Hi\r");
    // The words are flavour, destination, origin and password. The password field holds 8 bytes,
    // so 1234567890 is cut to 12345678; the 58 bytes compared are the whole packet header.
    run_command(Command::PACK, "x 1:234/56 2:5020/100 1234567890");
    EXPECT_EQ(node.read("outbound.001/00ea0038.out").substr(0, 58), packet_header("12345678"));

    run_command(Command::PACK, "x 2:5020/100.7 2:5020/100.1");
    // A point's packet lies one level down: 139c0064.pnt is net 5020 and node 100, and 00000007 is
    // the point.
    const std::string point = node.read("outbound/139c0064.pnt/00000007.out");
    PacketHeader h = decode_packet_header(point);
    EXPECT_EQ(h.origin, (NetAddress{2, 5020, 100, 1}));
    EXPECT_EQ(h.destination, (NetAddress{2, 5020, 100, 7}));
    EXPECT_EQ(point.substr(26, 8), std::string(8, '\0')) << "no password";
    EXPECT_NE(point.find("\x01Via 2:5020/100.1 @"), std::string::npos);

    run_command(Command::PACK, "x 7:1/2@othernet");
    EXPECT_TRUE(node.exists("othernet.007/00010002.out"));
    EXPECT_EQ(log_lines().back(),
              logged('+', "Message From 2:5020/200 to 1:234/56 Packed to 7:1/2@othernet"));
}

TEST_F(DeliveryTest, ALineBreakComesBeforeTheViaLineWhenTheTextLacksOne) {
    // Each row gives the stored body and the text expected before the Via line. CR or LF at the
    // end counts as a line break, the text stops at the first NUL, and an empty body gets no break
    // at all. The length of 24 keeps the NUL and the tail in the fourth body.
    const struct {
        std::string body;
        std::string text;
    } cases[] = {
        {std::string("Hello", 5), "Hello\r"},
        {"Hello\r", "Hello\r"},
        {"Hello\n", "Hello\n"},
        {std::string("Hello\0tail after the NUL", 24), "Hello\r"},
        {"", ""},
    };
    for (const auto& c : cases) {
        node.remove_tree("outbound.001");
        open_message(c.body);
        run_command(Command::PACK, "");
        EXPECT_EQ(node.read("outbound.001/00ea0038.out"),
                  packet_header() + packed(0, c.text + kVia) + kEnd)
            << c.text;
        message.file.close();
    }
}

TEST_F(DeliveryTest, MasksClearBeforeAndSetAfterThePackedCopy) {
    using namespace stored_message;
    // Row one traced: the clear mask 0x0008 takes kSent off, the copy is packed with kPrivate
    // alone, then the set mask 0x0088 puts kSent and kKillSent on the stored message. Mask bits
    // are not always attribute bits: 0x0400 in a mask stands for kFileRequest, so row three clears
    // that and leaves the message's own 0x0400 bit in place. Its last column also shows that
    // clearing lasts in the stored message.
    const struct {
        uint16_t clear_mask;
        uint16_t set_mask;
        uint16_t stored;
        uint16_t in_packet;
        uint16_t after;
    } cases[] = {
        {0x0008, 0x0088, kPrivate | kSent, kPrivate, kPrivate | kSent | kKillSent},
        {0, 0x0400, kPrivate, kPrivate, kPrivate | kFileRequest},  // FRQ is attribute bit 11
        {0x0400, 0, kPrivate | kFileRequest | 0x0400, kPrivate | 0x0400, kPrivate | 0x0400},
        {0x8000, 0x8000, kPrivate, kPrivate, kPrivate},  // bit 15 means nothing
    };
    for (const auto& c : cases) {
        node.remove_tree("outbound.001");
        tracker.config.record.pack_clear_attrs = c.clear_mask;
        tracker.config.record.pack_set_attrs = c.set_mask;
        header.attributes = c.stored;
        open_message("Hi\r");
        run_command(Command::PACK, "");
        EXPECT_EQ(node.read("outbound.001/00ea0038.out"),
                  packet_header() + packed(c.in_packet, "Hi\r" + kVia) + kEnd);
        EXPECT_EQ(message.file.header().attributes, c.after);
        EXPECT_EQ(attributes_on_disk(), c.after);
        message.file.close();
    }
}

TEST_F(DeliveryTest, AnIntlLineIsAddedOnlyWhenAskedAndMissing) {
    tracker.config.record.add_intl_on_pack = 1;
    open_message("Hi\r");
    run_command(Command::PACK, "");
    const std::string intl = "\x01INTL 1:234/56 2:5020/200\r";
    EXPECT_EQ(node.read("outbound.001/00ea0038.out"),
              packet_header() + packed(0, intl + "Hi\r" + kVia) + kEnd);

    node.remove_tree("outbound.001");
    // Stands for a message whose analysis found an INTL line. The body still has none, so its
    // absence from the packet shows that the decision rests on the analysis and not on a new
    // search of the text.
    message.analysis.intl_dest_text = "1:234/56";
    message.analysis.intl_orig_text = "2:5020/200";
    run_command(Command::PACK, "");
    EXPECT_EQ(node.read("outbound.001/00ea0038.out"),
              packet_header() + packed(0, "Hi\r" + kVia) + kEnd);
}

TEST_F(DeliveryTest, APackThatWroteNothingFailsAndLeavesTheMessageAlone) {
    // Would mark the message as sent after a successful pack, so an unchanged file shows that the
    // set mask is skipped on failure.
    tracker.config.record.pack_set_attrs = 0x0008;
    tracker.config.domains[0].outbound_dir = "missing/outbound";
    open_message("Hi\r");
    const std::string before = message_on_disk();
    EXPECT_EQ(outcome_of(Command::PACK, ""), Outcome::failed);
    EXPECT_EQ(message_on_disk(), before) << "not marked as sent";
    // The node's flag is the first thing made there.
    EXPECT_EQ(
        log_lines(),
        Lines{logged('!',
                     "Can't create missing/outbound.001/00ea0038.bsy: No such file or directory")});

    tracker.config.domains.clear();
    EXPECT_EQ(outcome_of(Command::PACKPKT, ""), Outcome::failed);

    close_message();
    // The domain list is still empty, yet the complaint is about the message file: that check
    // comes before the domain is looked up.
    EXPECT_EQ(outcome_of(Command::PACK, ""), Outcome::failed);
    EXPECT_EQ(
        log_lines(),
        (Lines{logged('!',
                      "Can't create missing/outbound.001/00ea0038.bsy: No such file or directory"),
               logged('!', "No default domain"), logged('!', "Message file does not exist")}));
}

TEST_F(DeliveryTest, AFlowFileThatCannotBeOpenedTakesItsNewPacketAlong) {
    node.fs.add_directory("outbound.001/00ea0038.flo");
    open_message("Hi\r");
    EXPECT_EQ(outcome_of(Command::PACKPKT, ""), Outcome::failed);
    // A packet left behind unlisted would count as old in the next PACKPKT, which appends without
    // listing it, and the mailer would not be told of it.
    EXPECT_FALSE(node.exists("outbound.001/00ea0038.pkt"));
    EXPECT_EQ(log_lines(),
              Lines{logged('!', "Can't create outbound.001/00ea0038.flo: Is a directory")});
    EXPECT_EQ(attributes_on_disk(), 0);
}

TEST_F(DeliveryTest, MakePktWritesAStandAlonePacketFromATemplate) {
    node.write("note.tpl", "Dear Jane,\n\nall is well.\r\n");
    open_message();
    tracker.config.record.packet_dir = "pkts/";
    node.fs.add_directory("pkts");
    // Sender name and address, receiver name and address, subject, area, template, and last the
    // node the packet goes to. The receiver is point 3 but the packet is addressed to node 56
    // itself, so its header names no point and the point travels in the TOPT line.
    const std::string arguments =
        "\"Robot\" 2:5020/100 \"Jane Roe\" 1:234/56.3 \"Report\" NETMAIL note.tpl 1:234/56";
    EXPECT_EQ(outcome_of(Command::MAKEPKT, arguments), Outcome::done);
    EXPECT_EQ(outcome_of(Command::MAKEPKT, arguments), Outcome::done);
    // Clock at 0: one serial for the name, one for the MSGID, per packet.
    ASSERT_TRUE(node.exists("pkts/00000000.pkt"));
    ASSERT_TRUE(node.exists("pkts/00000002.pkt"));
    EXPECT_EQ(log_lines(), (Lines{logged('%', "Created PKT"), logged('%', "Created PKT")}));

    std::string expected = packet_header();
    // The length keeps the zero bytes, at which a plain literal would end; the same holds for the
    // two strings below. The heading is spelled out here, so this check does not lean on
    // encode_packed_heading.
    expected += std::string("\2\0\144\0\70\0\234\23\352\0\1\1\0\0", 14);
    expected += std::string("01 Jan 70  00:00:00\0", 20);
    expected += std::string("Jane Roe\0Robot\0Report\0", 22);
    expected += "\x01INTL 1:234/56 2:5020/100\r\x01TOPT 3\r\x01MSGID: 2:5020/100 00000001\r";
    // A bare LF of the template becomes CR, while CR LF is kept as it is.
    expected += "Dear Jane,\r\rall is well.\r\n";
    expected += "\r--- Vorelin 3.10.Beta1/Win32 netmail tracker for FidoNet-technology networks";
    expected +=
        "\r * Origin: Vorelin 3.10.Beta1/Win32 netmail tracker for FidoNet-technology "
        "networks (2:5020/100)\r";
    expected += std::string(1, '\0') + kEnd;
    EXPECT_EQ(node.read("pkts/00000000.pkt"), expected);
}

TEST_F(DeliveryTest, MakePktNamesAndFailures) {
    node.write("note.tpl", "x\n");
    open_message();
    const std::string arguments = "\"A\" 1:1/1 \"B\" 1:1/2 \"S\" NETMAIL note.tpl 1:1/2";
    tracker.config.record.packet_dir = "";
    // Takes the name of serial 0, so the packet gets 1 and its MSGID 2; that is why the failed
    // create below names serial 3.
    node.write("00000000.pkt", "taken");
    run_command(Command::MAKEPKT, arguments);
    EXPECT_TRUE(node.exists("00000001.pkt")) << "an empty packet directory is the current one";

    tracker.config.record.packet_dir = "missing";
    EXPECT_EQ(outcome_of(Command::MAKEPKT, arguments), Outcome::failed);
    // The packet directory is still the missing one, but the log names the template: it is looked
    // for before a packet is created.
    EXPECT_EQ(outcome_of(Command::MAKEPKT, "\"A\" 1:1/1 \"B\" 1:1/2 \"S\" NETMAIL none.tpl 1:1/2"),
              Outcome::failed);
    EXPECT_EQ(log_lines(),
              (Lines{logged('%', "Created PKT"),
                     logged('!', "Can't create missing/00000003.pkt: No such file or directory"),
                     logged('!', "File not exist none.tpl")}));
}

// The sysop's own message names its files where it likes.
TEST_F(DeliveryTest, AttachListsTheSubjectsFiles) {
    tracker.config.record.attach_dir = "/srv/files";
    header.attributes = stored_message::kLocal;
    // The two spaces make no empty name. A bare name is put under AttachDir, while a path starting
    // with a slash or a drive letter is written as it stands.
    header.subject = "report.zip  /tmp/a.txt C:\\OUT\\B.ZIP";
    open_message();
    run_command(Command::ATTACH, "");
    EXPECT_EQ(node.read("outbound.001/00ea0038.flo"),
              "/srv/files/report.zip\r\n/tmp/a.txt\r\nC:\\OUT\\B.ZIP\r\n");
    EXPECT_EQ(log_lines(), (Lines{logged('+', "Attached report.zip To 1:234/56"),
                                  logged('+', "Attached /tmp/a.txt To 1:234/56"),
                                  logged('+', "Attached C:\\OUT\\B.ZIP To 1:234/56")}));

    tracker.config.record.attach_dir = "/srv/files/";
    header.subject = "one";
    message.file.header() = header;
    run_command(Command::ATTACH, "");
    // The first three lines take 23 + 12 + 14 = 49 bytes; the rest is the new line, with a single
    // slash although AttachDir now ends in one.
    EXPECT_EQ(node.read("outbound.001/00ea0038.flo").substr(49), "/srv/files/one\r\n");
}

TEST_F(DeliveryTest, AttachFlavourAndPrefix) {
    using namespace stored_message;
    // Without arguments, flavour and prefix come from the message, with kFlagKFS (^) ahead of
    // kFlagTFS (#). Arguments override it: an address alone gives .flo in spite of kHold, and x in
    // third place drops the prefix in spite of kFlagKFS. The words t and Kill ask for # and ^.
    const struct {
        const char* arguments;
        uint16_t attributes;
        uint16_t flags;
        const char* file;
        const char* line;
    } cases[] = {
        {"", kCrash | kHold, 0, "outbound.001/00ea0038.hlo", "a.zip"},
        {"", 0, kFlagDIR, "outbound.001/00ea0038.dlo", "a.zip"},
        {"1:234/56", kHold, 0, "outbound.001/00ea0038.flo", "a.zip"},
        {"c 1:234/57 x", 0, kFlagKFS, "outbound.001/00ea0039.clo", "a.zip"},
        {"", 0, kFlagKFS | kFlagTFS, "outbound.001/00ea0038.flo", "^a.zip"},
        {"", 0, kFlagTFS, "outbound.001/00ea0038.flo", "#a.zip"},
        {"i 2:5020/1 t", 0, 0, "outbound/139c0001.ilo", "#a.zip"},
        {"f 2:5020/1 Kill", 0, 0, "outbound/139c0001.flo", "^a.zip"},
    };
    header.subject = "a.zip";
    for (const auto& c : cases) {
        // The batch still holds the node's flag; it is finished before the tree goes, so that
        // nothing of one round reaches into the next.
        flush_durable_batch(tracker.batch_flush());
        node.remove_tree("outbound.001");
        node.remove_tree("outbound");
        header.attributes = c.attributes | kLocal;  // the sysop's own
        message.analysis.flags = c.flags;
        open_message();
        run_command(Command::ATTACH, c.arguments);
        EXPECT_EQ(node.read(c.file), std::string(c.line) + "\r\n") << c.arguments;
        message.file.close();
    }
}

// The subject comes from outside: a word that would make the mailer do
// something else than send the named file is not written.
TEST_F(DeliveryTest, AttachRefusesWordsThatWouldSteerTheMailer) {
    header.attributes = stored_message::kLocal;
    // Words are split at spaces and not at the CR, so bad and name stay one word; written out,
    // that CR would break the line in the flow file.
    header.subject = "ok.zip ^/etc/passwd bad\rname ~skip";
    open_message();
    // One refused word makes the whole action count as failed, yet the remaining words are still
    // attached. The words are judged before the attaching is logged, hence the refusals stand
    // first.
    EXPECT_EQ(outcome_of(Command::ATTACH, ""), Outcome::failed);
    EXPECT_EQ(node.read("outbound.001/00ea0038.flo"), "ok.zip\r\n");
    EXPECT_EQ(log_lines(), (Lines{
                               logged('!', "Refused file name from the subject: ^/etc/passwd"),
                               // the log shows the CR escaped
                               logged('!', "Refused file name from the subject: bad\\rname"),
                               logged('!', "Refused file name from the subject: ~skip"),
                               logged('+', "Attached ok.zip To 1:234/56"),
                           }));
    flush_durable_batch(tracker.batch_flush());
    node.remove_tree("outbound.001");
    // With k the line starts with the action's own ^, so a ^ or ~ in the word is no longer the
    // first character and is taken as part of the name. The word with the CR is still left out.
    run_command(Command::ATTACH, "f 1:234/56 k");
    EXPECT_EQ(node.read("outbound.001/00ea0038.flo"), "^ok.zip\r\n^^/etc/passwd\r\n^~skip\r\n");
}

// A received file-attach can hand the mailer files of AttachDir only.
TEST_F(DeliveryOnDisk, AttachOfAReceivedMessageTakesFilesFromAttachDirOnly) {
    const std::string files = node.file("files");
    tracker.config.record.attach_dir = files;
    node.write("files/report.zip", "r");
    node.write("secret.txt", "s");
    // The target is relative to the link's own directory, so it leads out of files to secret.txt,
    // although the name alone looks like a file in AttachDir.
    std::filesystem::create_symlink("../secret.txt", node.path() / "files/cfg.lnk");
    header.subject = "report.zip ../secret.txt cfg.lnk /etc/passwd C:\\OUT\\B.ZIP none.zip";
    open_message();
    EXPECT_EQ(outcome_of(Command::ATTACH, ""), Outcome::failed);
    EXPECT_EQ(node.read("outbound.001/00ea0038.flo"), files + "/report.zip\r\n");
    const std::string refused = "Refused file name from the subject: ";
    EXPECT_EQ(log_lines(), (Lines{
                               logged('!', refused + "../secret.txt (outside AttachDir)"),
                               logged('!', refused + "cfg.lnk (outside AttachDir)"),
                               logged('!', refused + "/etc/passwd (outside AttachDir)"),
                               logged('!', refused + "C:\\OUT\\B.ZIP (outside AttachDir)"),
                               logged('!', refused + "none.zip (not found in AttachDir)"),
                               logged('+', "Attached report.zip To 1:234/56"),
                           }));

    // Without AttachDir there is nowhere to take them from.
    tracker.config.record.attach_dir = "";
    header.subject = "report.zip";
    message.file.header() = header;
    EXPECT_EQ(outcome_of(Command::ATTACH, ""), Outcome::failed);
    EXPECT_EQ(log_lines().back(), logged('!', refused + "report.zip (no AttachDir to look in)"));
}

TEST_F(DeliveryTest, FreqWritesOneLinePerWord) {
    header.subject = "FILES  NODELIST.ZIP secret";
    open_message();
    run_command(Command::FREQ, "");
    run_command(Command::FREQ, "2:5020/1@fidonet");
    EXPECT_EQ(node.read("outbound.001/00ea0038.req"), "FILES\r\nNODELIST.ZIP\r\nsecret\r\n");
    EXPECT_EQ(node.read("outbound/139c0001.req"), "FILES\r\nNODELIST.ZIP\r\nsecret\r\n");
    EXPECT_EQ(log_lines()[3], logged('+', "Requested FILES From 2:5020/1@fidonet"));

    header.subject = "";
    message.file.header() = header;
    run_command(Command::FREQ, "1:1/1");
    EXPECT_EQ(node.read("outbound.001/00010001.req"), "") << "created, even with nothing in it";
}

TEST_F(DeliveryTest, ListFilesThatCannotBeOpenedFail) {
    node.fs.add_directory("outbound.001/00ea0038.req");
    node.fs.add_directory("outbound.001/00ea0038.flo");
    header.attributes = stored_message::kLocal;
    header.subject = "a";
    open_message();
    run.busy_flag_mode = true;
    EXPECT_EQ(outcome_of(Command::FREQ, ""), Outcome::failed);
    EXPECT_EQ(outcome_of(Command::ATTACH, ""), Outcome::failed);
    flush_durable_batch(tracker.batch_flush());
    EXPECT_FALSE(node.exists("outbound.001/00ea0038.bsy")) << "the flag taken is given back";
    EXPECT_EQ(log_lines(),
              (Lines{logged('!', "Can't create outbound.001/00ea0038.req: Is a directory"),
                     logged('!', "Can't create outbound.001/00ea0038.flo: Is a directory")}));
}

// A full disk part way into a line of a list file cuts the line back off:
// the next line would otherwise join what was left of it.
TEST_F(DeliveryTest, ALineThatDoesNotFitLeavesTheListFileAsItWas) {
    tracker.config.record.attach_dir = "/srv/files";
    header.subject = "report.zip";
    header.attributes = stored_message::kLocal;  // the sysop's own: no file check
    open_message();
    const struct {
        Command command;
        const char* file;
        const char* line;
    } cases[] = {
        {Command::ATTACH, "outbound.001/00ea0038.flo", "/srv/files/report.zip\r\n"},
        {Command::FREQ, "outbound.001/00ea0038.req", "report.zip\r\n"},
    };
    for (const auto& c : cases) {
        fs.only_paths_containing(c.file);
        EXPECT_EQ(outcome_of(c.command, ""), Outcome::done);
        // No room, a single byte, or 10 bytes, which is all of report.zip but not its line end;
        // the longer attach line needs 23. Each try must leave just the line written before.
        for (const uint64_t space : {0, 1, 10}) {
            fs.set_space_left(space);
            EXPECT_EQ(outcome_of(c.command, ""), Outcome::failed) << c.file << " " << space;
            EXPECT_EQ(node.read(c.file), c.line) << space;
        }
        fs.set_space_left(std::numeric_limits<uint64_t>::max());
        EXPECT_EQ(outcome_of(c.command, ""), Outcome::done);
        EXPECT_EQ(node.read(c.file), std::string(c.line) + c.line);
    }
    // PACKPKT's new packet goes with the line that could not list it.
    fs.only_paths_containing(".flo");
    fs.set_space_left(0);
    node.remove("outbound.001/00ea0038.flo");
    EXPECT_EQ(outcome_of(Command::PACKPKT, ""), Outcome::failed);
    EXPECT_FALSE(node.exists("outbound.001/00ea0038.flo"));
    EXPECT_FALSE(node.exists("outbound.001/00ea0038.pkt"));
}

// The mailer takes an empty flow file for a poll: one the action made but
// could not write its line into goes again. One that was there stays.
TEST_F(DeliveryTest, AListFileMadeForALineThatCouldNotBeWrittenGoesAgain) {
    header.subject = "report.zip";
    header.attributes = stored_message::kLocal;
    open_message();
    const struct {
        Command command;
        const char* arguments;
        const char* file;
    } cases[] = {
        {Command::ATTACH, "c", "outbound.001/00ea0038.clo"},
        {Command::FREQ, "", "outbound.001/00ea0038.req"},
        {Command::PACKPKT, "c", "outbound.001/00ea0038.clo"},
    };
    for (const auto& c : cases) {
        // Data can be refused at the write or only at the close, and both must undo the new file.
        // For PACKPKT the rounds rely on the failed action taking its packet away: with the packet
        // left, the next round would append to it and not touch the flow file.
        for (const testkit::FsOp op : {testkit::FsOp::write, testkit::FsOp::close}) {
            fs.only_paths_containing(c.file);
            fs.fail_nth(op, 1);
            EXPECT_EQ(outcome_of(c.command, c.arguments), Outcome::failed) << c.file;
            EXPECT_FALSE(node.exists(c.file)) << c.file << " " << static_cast<int>(op);
        }
        node.write(c.file, "");  // the sysop's poll
        fs.fail_nth(testkit::FsOp::write, 1);
        EXPECT_EQ(outcome_of(c.command, c.arguments), Outcome::failed) << c.file;
        EXPECT_EQ(node.read(c.file), "") << "a poll that was there stays";
        node.remove(c.file);
    }
}

// With or without the busy-flag mode, every write into the node's files is
// made under its flag, which stays until the batch is on the disk.
TEST_F(DeliveryTest, EveryOutboundWriteHoldsTheNodesFlagUntilTheBatchIsDurable) {
    header.attributes = stored_message::kLocal;
    header.subject = "a";
    open_message("Hi\r");
    for (const bool mode : {false, true}) {
        run.busy_flag_mode = mode;
        for (Command c : {Command::PACK, Command::PACKPKT, Command::ATTACH, Command::FREQ}) {
            EXPECT_EQ(outcome_of(c, ""), Outcome::done);
            // From the second command on the flag is already there with our own text, and it must
            // not be mistaken for the mailer's.
            EXPECT_EQ(node.read("outbound.001/00ea0038.bsy"), own_busy_flag_text()) << mode;
        }
        flush_durable_batch(tracker.batch_flush());
        EXPECT_FALSE(node.exists("outbound.001/00ea0038.bsy"));
    }
    EXPECT_TRUE(node.exists("outbound.001/00ea0038.out"));
    EXPECT_TRUE(node.exists("outbound.001/00ea0038.req"));
}

// A node whose flag the mailer holds gets nothing from any of the four;
// each counts as failed, so that a DELETE after it keeps the message.
TEST_F(DeliveryTest, ANodeTheMailerHoldsGetsNothingAndTheMessageIsKept) {
    header.attributes = stored_message::kLocal;
    header.subject = "a";
    open_message("Hi\r");
    for (const char* flag : {"outbound.001/00ea0038.bsy", "outbound.001/00ea0038.csy"}) {
        // The content stands for another program's flag; reading it back unchanged shows that it
        // was neither rewritten nor taken over.
        node.write(flag, "31337\n");
        for (Command c : {Command::PACK, Command::PACKPKT, Command::ATTACH, Command::FREQ})
            EXPECT_EQ(outcome_of(c, ""), Outcome::failed) << flag;
        EXPECT_EQ(node.read(flag), "31337\n");
        node.remove(flag);
    }
    EXPECT_TRUE(node.is_directory("outbound.001"));
    EXPECT_TRUE(node.names_in("outbound.001").empty());
    const std::string kept =
        "System 1:234/56 is busy (outbound.001/00ea0038.bsy), message kept "
        "for the next run";
    const Lines lines = log_lines();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], logged('^', kept));
    // Another node goes on.
    EXPECT_EQ(outcome_of(Command::PACK, "o 1:234/57"), Outcome::done);
}

TEST_F(DeliveryTest, BusySystemCommands) {
    open_message();
    EXPECT_FALSE(test(Command::BUSYSYSTEMCHECK, "1:234/56"));
    node.write("outbound.001/00ea0038.csy", "");
    // The .csy alone counts as busy. BUSYSYSTEMSET still adds a .bsy beside it, and
    // BUSYSYSTEMUNSET removes both, including the .csy that BUSYSYSTEMSET did not create.
    EXPECT_TRUE(test(Command::BUSYSYSTEMCHECK, "1:234/56"));
    run_command(Command::BUSYSYSTEMSET, "1:234/56");
    EXPECT_TRUE(node.exists("outbound.001/00ea0038.bsy"));
    run_command(Command::BUSYSYSTEMUNSET, "1:234/56");
    EXPECT_FALSE(node.exists("outbound.001/00ea0038.bsy"));
    EXPECT_FALSE(node.exists("outbound.001/00ea0038.csy"));
    EXPECT_FALSE(test(Command::BUSYSYSTEMCHECK, "1:234/56"));
    // An empty argument is taken as 0:0/0, whose zone gives the suffix 000, while the log line
    // shows the address as empty.
    run_command(Command::BUSYSYSTEMSET, "");
    EXPECT_TRUE(node.exists("outbound.000/00000000.bsy")) << "0:0/0 in the default domain";
    EXPECT_EQ(log_lines(), (Lines{logged('+', "Created Busy Flag for 1:234/56"),
                                  logged('+', "Killed Busy Flags for 1:234/56"),
                                  logged('+', "Created Busy Flag for ")}));
}

}  // namespace

#include "tracker/delivery/unpacker.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "formats/packet.h"
#include "formats/stored_message.h"
#include "platform/fault_file_system.h"
#include "tests/support/tracker_in_node.h"

namespace {

using Lines = std::vector<std::string>;
const std::string kEnd(2, '\0');

std::string packet_header(uint16_t type = 2) {
    PacketHeader h;
    h.origin = NetAddress{2, 5020, 100, 0};
    h.destination = NetAddress{2, 5020, 1, 0};
    h.packet_type = type;
    h.password = "pw";
    return encode_packet_header(h);
}

std::string packed(const std::string& text, uint16_t attributes = 0x0001,
                   const std::string& subject = "Subject") {
    PackedHeading h;
    h.orig_node = 100;
    h.dest_node = 1;
    h.orig_net = 5020;
    h.dest_net = 5020;
    h.attributes = attributes;
    h.cost = 7;
    h.date = std::string("05 Mar 26  09:07:03\0", 20);
    h.to_name = "Sysop";
    h.from_name = "Sender";
    h.subject = subject;
    return encode_packed_heading(h) + text + '\0';
}

struct UnpackerTest : ::testing::Test {
    testsupport::TrackerInNode run;
    testsupport::NodeDir& node = run.node;

    UnpackerTest() {
        run.tracker.log.quiet = true;
        std::filesystem::create_directories(node.path() / "IN");
        std::filesystem::create_directories(node.path() / "mail");
    }

    Lines unpack(const std::string& from = "IN", const std::string& to = "mail") {
        std::filesystem::remove(node.path() / "vorelin.log");
        unpack_packets(run.tracker, from, to);
        return node.exists("vorelin.log") ? node.log_lines() : Lines{};
    }

    StoredMessageHeader stored(const std::string& name) const {
        return decode_message_header(node.read("mail/" + name));
    }
    std::string stored_text(const std::string& name) const {
        return node.read("mail/" + name).substr(stored_message::kHeaderSize);
    }
    size_t stored_count() const {
        size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(node.path() / "mail"))
            n += e.path().extension() == ".msg";
        return n;
    }
};

TEST_F(UnpackerTest, EveryMessageOfEveryPacketInOrderAndThePacketsGo) {
    node.write("IN/a.pkt", packet_header() + packed("A1\r") + packed("A2\r") + kEnd);
    node.write("IN/b.PKT", packet_header() + packed("B1\r") + kEnd);
    node.write("IN/c.pkt", packet_header() + packed("C1\r") + packed("C2\r") + kEnd);
    EXPECT_EQ(unpack(),
              (Lines{"#  Unpacking IN/a.pkt", "#  Unpacking IN/b.PKT", "#  Unpacking IN/c.pkt"}));
    const char* texts[] = {"A1\r", "A2\r", "B1\r", "C1\r", "C2\r"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(stored_text(std::to_string(i + 1) + ".msg"), std::string(texts[i]) + '\0');
    EXPECT_EQ(stored_count(), 5u);
    EXPECT_FALSE(node.exists("IN/a.pkt"));
    EXPECT_FALSE(node.exists("IN/b.PKT"));
    EXPECT_FALSE(node.exists("IN/c.pkt"));
}

// A packet goes only once the messages taken from it are on the disk: when
// they cannot be flushed it stays, to be unpacked again.
TEST_F(UnpackerTest, PacketsStayWhenTheirMessagesCannotBeFlushed) {
    platform::FaultFileSystem fs(platform::posix_file_system());
    Tracker t(platform::Env{fs, run.clock, platform::posix_program_starter(), run.console});
    t.config.record = node.config;
    t.log.quiet = true;
    const std::string a = packet_header() + packed("A1\r") + kEnd;
    const std::string b = packet_header() + packed("B1\r") + kEnd;
    node.write("IN/a.pkt", a);
    node.write("IN/b.pkt", b);
    fs.fail_nth(platform::FsOp::sync, 1);
    unpack_packets(t, "IN", "mail");
    EXPECT_EQ(node.log_lines(),
              (Lines{"#  Unpacking IN/a.pkt", "#  Unpacking IN/b.pkt",
                     "!  Can't flush new files to the disk: cannot sync mail: Input/output error",
                     "!  Packet IN/a.pkt kept: its messages may not be on the disk",
                     "!  Packet IN/b.pkt kept: its messages may not be on the disk"}));
    EXPECT_EQ(node.read("IN/a.pkt"), a);
    EXPECT_EQ(node.read("IN/b.pkt"), b);
    EXPECT_EQ(stored_count(), 2u);
    EXPECT_EQ(fs.calls(platform::FsOp::sync), 1) << "one sync for all packets";
}

TEST_F(UnpackerTest, StoredHeaderFromThePackedOne) {
    const std::string text =
        "\x01INTL 1:2/3 2:5020/100\r\x01"
        "FMPT 4\r\x01TOPT 5\rHi\r";
    node.write("IN/a.pkt", packet_header() + packed(text, 0xFFFF) + kEnd);
    unpack();
    StoredMessageHeader expected;
    expected.from_name = "Sender";
    expected.to_name = "Sysop";
    expected.subject = "IN/Subject";  // File attached is kept
    expected.date_time = "05 Mar 26  09:07:03";
    expected.dest_node = 1;
    expected.orig_node = 100;
    expected.cost = 7;
    expected.orig_net = 5020;
    expected.dest_net = 5020;
    expected.attributes = 0x7413;
    EXPECT_EQ(node.read("mail/1.msg"), encode_message_header(expected) + text + '\0')
        << "zones and points stay 0; the text is copied unchanged";
}

TEST_F(UnpackerTest, AttributesAreMasked) {
    const struct {
        uint16_t packed;
        uint16_t stored;
    } cases[] = {{0x0181, 0x0001}, {0x0002 | 0x0200 | 0x0800, 0x0002}, {0xF000, 0x7000}};
    int n = 0;
    for (const auto& c : cases) {
        node.write("IN/a.pkt", packet_header() + packed("x", c.packed) + kEnd);
        unpack();
        EXPECT_EQ(stored(std::to_string(++n) + ".msg").attributes, c.stored) << c.packed;
    }
}

TEST_F(UnpackerTest, AttachedFilesAreLookedForBesideThePacket) {
    const struct {
        const char* source;
        const char* subject;
        const char* expected;
    } cases[] = {
        {"IN", "C:\\OUT\\A.ZIP D:\\B.TXT", "IN/A.ZIP IN/B.TXT"},
        {"IN/", "/var/x/a.zip", "IN/a.zip"},
        {"IN", "  one  two ", "IN/one IN/two"},
        {"IN", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb ccc",
         "IN/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa IN/bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb I"},
    };
    int n = 0;
    for (const auto& c : cases) {
        node.write("IN/a.pkt", packet_header() + packed("x", 0x0010, c.subject) + kEnd);
        unpack(c.source);
        EXPECT_EQ(stored(std::to_string(++n) + ".msg").subject, c.expected) << c.subject;
    }
    // From the current directory a path naming only a directory leaves an
    // empty first entry; the next one still has its blank.
    node.write("a.pkt", packet_header() + packed("x", 0x0010, "C:\\OUT\\ b.txt c.txt") + kEnd);
    unpack("");
    EXPECT_EQ(stored(std::to_string(++n) + ".msg").subject, " b.txt c.txt");

    node.write("IN/a.pkt", packet_header() + packed("x", 0x0001, "C:\\OUT\\A.ZIP") + kEnd);
    unpack();
    EXPECT_EQ(stored(std::to_string(++n) + ".msg").subject, "C:\\OUT\\A.ZIP")
        << "no file attach, no rewriting";
}

TEST_F(UnpackerTest, PacketsThatStayAndWhy) {
    const std::string whole = packed("Second\r");
    const struct {
        std::string bytes;
        size_t stored;
        const char* logged;
    } cases[] = {
        {packet_header() + packed("First\r") + packed("AREA:R50\r") + kEnd, 1,
         "^  PKT contains echomail"},
        {packet_header() + packed("area code 812\r") + kEnd, 0, "^  PKT contains echomail"},
        {packet_header(0) + packed("x") + kEnd, 0, "^  Not a Type-2 packet"},
        {std::string(30, '\2'), 0, "^  Not a Type-2 packet"},
        {packet_header() + packed("First\r") + whole.substr(0, whole.size() - 3), 0,
         "!  Packet IN/a.pkt ends in the middle of a message: kept, nothing unpacked from it"},
        {packet_header() + packed("First\r") + whole.substr(0, 10), 0,
         "!  Packet IN/a.pkt ends in the middle of a message: kept, nothing unpacked from it"},
    };
    size_t total = 0;
    for (const auto& c : cases) {
        node.write("IN/a.pkt", c.bytes);
        EXPECT_EQ(unpack(), (Lines{"#  Unpacking IN/a.pkt", c.logged})) << c.logged;
        EXPECT_EQ(node.read("IN/a.pkt"), c.bytes) << c.logged;
        total += c.stored;
        EXPECT_EQ(stored_count(), total) << c.logged;
    }
}

TEST_F(UnpackerTest, PacketsThatGoWhole) {
    const struct {
        std::string bytes;
        size_t stored;
    } cases[] = {
        {packet_header() + kEnd, 0},
        {packet_header(), 0},
        {packet_header() + packed("last one without terminator\r"), 1},
        {packet_header() + packed("x") + kEnd + "bytes after the terminator", 1},
    };
    size_t total = 0;
    for (const auto& c : cases) {
        node.write("IN/a.pkt", c.bytes);
        EXPECT_EQ(unpack(), Lines{"#  Unpacking IN/a.pkt"});
        EXPECT_FALSE(node.exists("IN/a.pkt"));
        total += c.stored;
        EXPECT_EQ(stored_count(), total);
    }
}

// The date is a fixed field: a short date text does not move the names.
TEST_F(UnpackerTest, ShortDatesAndLongTextsKeepTheFieldsInPlace) {
    std::string bytes = packet_header();
    bytes += std::string("\2\0\144\0\1\0\234\23\234\23\1\0\0\0", 14);
    bytes += std::string("5 Mar 26\0garbage....", 20);
    bytes += std::string(300, 'T') + '\0' + "From" + '\0' + std::string(300, 'S') + '\0';
    bytes += std::string("Body\r\0", 6) + kEnd;
    node.write("IN/a.pkt", bytes);
    unpack();
    const StoredMessageHeader h = stored("1.msg");
    EXPECT_EQ(h.date_time, "5 Mar 26");
    EXPECT_EQ(h.to_name, std::string(35, 'T'));
    EXPECT_EQ(h.from_name, "From");
    EXPECT_EQ(h.subject, std::string(71, 'S'));
    EXPECT_EQ(stored_text("1.msg"), std::string("Body\r\0", 6));
}

TEST_F(UnpackerTest, NothingToUnpackOrNowhereToPutIt) {
    EXPECT_EQ(unpack(), Lines{"^  No PKT files found"});
    EXPECT_EQ(unpack("missing"), Lines{"^  No PKT files found"});

    const std::string bytes = packet_header() + packed("x") + kEnd;
    node.write("IN/a.pkt", bytes);
    EXPECT_EQ(unpack("IN", "nowhere"),
              (Lines{"#  Unpacking IN/a.pkt",
                     "!  Can't unpack IN/a.pkt, kept: cannot create a new message in nowhere: "
                     "No such file or directory"}));
    EXPECT_EQ(node.read("IN/a.pkt"), bytes);
    EXPECT_FALSE(node.exists("nowhere"));
}

}  // namespace

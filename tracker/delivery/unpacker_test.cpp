/*
 * Runs unpack_packets on a file system in memory and checks three results: the log lines, the
 * messages stored in "mail", and which packets are left in "IN". Packets are put together as byte
 * strings from a header, any number of messages and the end mark, so a test can cut or spoil them
 * at a chosen byte. Failing syncs and removals come from the fault layer, and a map plays the
 * journal. Messages stay in "mail" between the cases of one test, so message numbers and counts
 * run on from case to case.
 */
#include "tracker/delivery/unpacker.h"

#include <gtest/gtest.h>

#include <map>

#include "formats/packet.h"
#include "formats/stored_message.h"
#include "testing/fault_file_system.h"
#include "testing/file_system_wrapper.h"
#include "testing/packet_builder.h"
#include "tests/support/tracker_fixture.h"

namespace {

using Lines = std::vector<std::string>;
// The zero word that ends a packet, where the type of a next message would stand. It is kept apart
// so that tests can append messages first, or leave it out.
const std::string kEnd(2, '\0');

const NetAddress kSender{2, 5020, 100, 0};
const NetAddress kUs{2, 5020, 1, 0};

// Leaves the terminator off, since the callers append messages to it. A type other than 2 gives a
// packet the unpacker must refuse.
std::string packet_header(uint16_t type = 2) {
    testkit::PacketBuilder packet(kSender, kUs);
    packet.header.packet_type = type;
    // The unpacker looks only at the size and type of the header, so a password does not hold a
    // packet back.
    packet.header.password = "pw";
    return packet.without_terminator().bytes();
}

// The default attributes lack the file attach bit 0x0010, so the subject is stored as given. The
// cost is not zero, so that a header which lost it would differ from the expected one.
std::string packed(const std::string& text, uint16_t attributes = 0x0001,
                   const std::string& subject = "Subject") {
    PackedHeading h = testkit::packed_heading(kSender, kUs);
    h.attributes = attributes;
    h.cost = 7;
    h.subject = subject;
    return testkit::packed_message(h, text);
}

// A packet of `count` messages whose texts are `prefix` and their number.
std::string packet_of(size_t count, const std::string& prefix) {
    std::string bytes = packet_header();
    for (size_t i = 0; i < count; ++i)
        bytes += packed(prefix + std::to_string(i) + "\r");
    return bytes + kEnd;
}

// The process is killed as it makes the `nth` sync: that sync and every
// change after it never reach the disk.
class KilledAtSync final : public testkit::FileSystemWrapper {
public:
    KilledAtSync(testkit::FaultFileSystem& fault, int nth)
        // As a file system, not a copy of the wrapper the fault layer is.
        : FileSystemWrapper(static_cast<platform::FileSystem&>(fault)), fault_(fault), nth_(nth) {}
    platform::Status sync_file_system(const std::string& path) override {
        // The stop is set before the call is passed on, so this sync is itself the first change
        // that fails. Earlier syncs go through and make their batches durable.
        if (++syncs_ == nth_)
            fault_.stop_at_change(1);
        return FileSystemWrapper::sync_file_system(path);
    }

private:
    testkit::FaultFileSystem& fault_;
    int nth_;
    int syncs_ = 0;
};

// The journal's memory of packets, as the unpacker sees it.
class RememberedPackets final : public UnpackedPackets {
public:
    // Size and time are both part of the key, so a packet with the same path but another size is
    // not found.
    static std::string key(const std::string& path, const PacketStamp& stamp) {
        return path + " " + std::to_string(stamp.size) + " " + std::to_string(stamp.modified);
    }
    int64_t unpacked_by(const std::string& path, const PacketStamp& stamp) override {
        const auto found = runs.find(key(path, stamp));
        // 0 means that no run unpacked the packet; the unpacker then reads it as a new one.
        return found == runs.end() ? 0 : found->second;
    }
    void packet_unpacked(uint64_t batch, const std::string& path,
                         const PacketStamp& stamp) override {
        // Only notes the call. `runs` is left as it was, so a test decides by itself what the
        // journal knows beforehand.
        noted.push_back(std::to_string(batch) + " " + key(path, stamp));
    }

    std::map<std::string, int64_t> runs;
    std::vector<std::string> noted;  // "batch path size modified"
};

struct UnpackerTest : ::testing::Test {
    testkit::TrackerFixture run;
    ComposeMemory memory;
    // Refers into `run`, which therefore has to be declared before it.
    testkit::MemoryNode& node = run.node;

    UnpackerTest() {
        run.tracker.log.quiet = true;
        node.fs.add_directory("IN");
        // The target has to exist, as the unpacker does not create it; the last test shows what
        // happens otherwise.
        node.fs.add_directory("mail");
    }

    void unpack_with(Tracker& t, const std::string& from = "IN", const std::string& to = "mail",
                     UnpackedPackets* packets = nullptr) {
        // Unpacking holds references to these two, so they are named locals that outlive the call.
        // Each batch is settled when unpack_packets returns, and nothing needs them afterwards.
        const FilePublishing publishing = t.publishing();
        const BatchFlush flush = t.batch_flush();
        unpack_packets({publishing, flush, t.config.record.use_lastread != 0, memory, packets},
                       from, to);
    }

    Lines unpack(const std::string& from = "IN", const std::string& to = "mail") {
        // The old log goes first, so that the lines returned are those of this call alone; a call
        // that logs nothing gives an empty list.
        node.remove("vorelin.log");
        unpack_with(run.tracker, from, to);
        return node.exists("vorelin.log") ? node.log_lines() : Lines{};
    }

    StoredMessageHeader stored(const std::string& name) const {
        return decode_message_header(node.read("mail/" + name));
    }
    std::string stored_text(const std::string& name) const {
        return node.read("mail/" + name).substr(stored_message::kHeaderSize);
    }
    size_t stored_count() {
        size_t n = 0;
        // Other files in the directory do not count, nor does a bare ".msg". A directory that
        // cannot be listed counts as zero messages.
        for (const std::string& name : node.fs.list_directory("mail").value_or(Lines{}))
            n += name.size() > 4 && name.compare(name.size() - 4, 4, ".msg") == 0;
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
    // The numbers run on across packets, so B1 after the two messages of a.pkt is 3.msg. The final
    // zero byte is added by the unpacker when it stores the text.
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
    testkit::FaultFileSystem& fs = run.fs;
    const std::string a = packet_header() + packed("A1\r") + kEnd;
    const std::string b = packet_header() + packed("B1\r") + kEnd;
    node.write("IN/a.pkt", a);
    node.write("IN/b.pkt", b);
    // The messages are already written when the sync fails, which is why two are stored although
    // both packets stay. Both packets wait in the same batch, so one failed sync keeps them both.
    fs.fail_nth(testkit::FsOp::sync, 1);
    unpack_with(run.tracker);
    EXPECT_EQ(node.log_lines(),
              (Lines{"#  Unpacking IN/a.pkt", "#  Unpacking IN/b.pkt",
                     "!  Can't flush new files to the disk: cannot sync mail: Input/output error",
                     "!  Packet IN/a.pkt kept: its messages may not be on the disk",
                     "!  Packet IN/b.pkt kept: its messages may not be on the disk"}));
    EXPECT_EQ(node.read("IN/a.pkt"), a);
    EXPECT_EQ(node.read("IN/b.pkt"), b);
    EXPECT_EQ(stored_count(), 2u);
    EXPECT_EQ(fs.calls(testkit::FsOp::sync), 1) << "one sync for all packets";
}

// A packet goes with the batch its messages are in, and a batch is handed
// over once it holds as many messages as a batch of the scan: a run killed
// while the last batch is made durable leaves only that batch's packets.
TEST_F(UnpackerTest, AStopLeavesOnlyThePacketsOfTheBatchUnderWayToUnpackAgain) {
    // Each packet counts as its messages plus one, so a.pkt alone reaches kDurableBatchSize and
    // its batch is handed over before b.pkt is read. The second sync is then the one for b.pkt.
    node.write("IN/a.pkt", packet_of(kDurableBatchSize, "A"));
    node.write("IN/b.pkt", packet_of(1, "B"));
    {
        // The fault layer lies over `node.fs`, so what got through before the stop is what the
        // rerun finds there.
        testkit::FaultFileSystem fault(node.fs);
        KilledAtSync fs(fault, 2);
        const std::unique_ptr<Tracker> stopped = run.another_run(fs);
        stopped->log.quiet = true;
        unpack_with(*stopped);
        ASSERT_TRUE(fault.stopped()) << "a sync for each batch";
    }
    EXPECT_FALSE(node.exists("IN/a.pkt")) << "its batch was durable before the stop";
    EXPECT_TRUE(node.exists("IN/b.pkt"));

    EXPECT_EQ(unpack(), Lines{"#  Unpacking IN/b.pkt"}) << "the rerun";
    for (size_t i = 0; i < kDurableBatchSize; ++i)
        ASSERT_EQ(stored_text(std::to_string(i + 1) + ".msg"),
                  "A" + std::to_string(i) + "\r" + '\0');
    // With N for the batch size, a.pkt gave 1 to N, the stopped run stored b's message as N + 1,
    // and the rerun stores it again as N + 2.
    EXPECT_EQ(stored_count(), kDurableBatchSize + 2)
        << "a's messages once; b's twice, as its packet had not gone yet";
    EXPECT_FALSE(node.exists("IN/b.pkt"));
}

// With a journal, each packet unpacked whole is told with the batch its
// messages are in; one the journal knows is not unpacked again, only
// erased, and one that changed since is a new packet.
TEST_F(UnpackerTest, TheJournalHearsOfEachPacketAndOneItKnowsIsOnlyErased) {
    const std::string a = packet_of(kDurableBatchSize, "A");
    const std::string b = packet_of(1, "B");
    const std::string echomail = packet_header() + packed("AREA:R50\r") + kEnd;
    node.write("IN/a.pkt", a);
    node.write("IN/b.pkt", b);
    node.write("IN/c.pkt", echomail);
    RememberedPackets packets;
    unpack_with(run.tracker, "IN", "mail", &packets);
    // a.pkt fills batch 1, so b.pkt falls into batch 2. The last figure is the modification time,
    // 0 for files written here. The echomail packet is not noted, because it is not put up for
    // removal.
    EXPECT_EQ(packets.noted, (Lines{"1 IN/a.pkt " + std::to_string(a.size()) + " 0",
                                    "2 IN/b.pkt " + std::to_string(b.size()) + " 0"}))
        << "nothing of a packet that stays";
    // It stayed because of its echomail, and would add its own lines to the log of each case
    // below.
    node.remove("IN/c.pkt");

    // A matching stamp means erase only. If the erase fails, the packet stays but is still not
    // unpacked a second time. With a remembered size one byte off, the same path is a new packet
    // and all of its messages are stored.
    const struct {
        int64_t size_remembered;  // of IN/a.pkt
        bool removal_fails;
        Lines logged;
        size_t stored;
        bool stays;
    } cases[] = {
        {static_cast<int64_t>(a.size()),
         false,
         {"^  Packet IN/a.pkt already unpacked by run 7"},
         0,
         false},
        {static_cast<int64_t>(a.size()),
         true,
         {"^  Packet IN/a.pkt already unpacked by run 7",
          "!  Can't erase IN/a.pkt: Input/output error"},
         0,
         true},
        {static_cast<int64_t>(a.size()) + 1,
         false,
         {"#  Unpacking IN/a.pkt"},
         kDurableBatchSize,
         false},
    };
    for (const auto& c : cases) {
        node.write("IN/a.pkt", a);
        RememberedPackets known;
        known.runs[RememberedPackets::key("IN/a.pkt", {c.size_remembered, 0})] = 7;
        if (c.removal_fails) {
            // The filter makes the first removal counted that of the packet. The failure is used
            // up in this case, so the next one can erase it.
            run.fs.only_paths_containing("IN/a.pkt");
            run.fs.fail_nth(testkit::FsOp::remove, 1);
        }
        // The first run left its messages in "mail", so only the difference belongs to this case.
        const size_t before = stored_count();
        node.remove("vorelin.log");
        unpack_with(run.tracker, "IN", "mail", &known);
        EXPECT_EQ(node.log_lines(), c.logged) << c.size_remembered;
        EXPECT_EQ(stored_count() - before, c.stored) << c.size_remembered;
        EXPECT_EQ(node.exists("IN/a.pkt"), c.stays) << c.size_remembered;
        // A packet that is only erased is not told to the journal again.
        EXPECT_EQ(known.noted.size(), c.stored ? 1u : 0u) << c.size_remembered;
        node.remove("IN/a.pkt");
    }
}

TEST_F(UnpackerTest, StoredHeaderFromThePackedOne) {
    const std::string text =
        "\x01INTL 1:2/3 2:5020/100\r\x01"
        "FMPT 4\r\x01TOPT 5\rHi\r";
    // With all bits set, the stored attributes are the mask itself, 0x7413. It includes file
    // attach, so the subject is rewritten as well.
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
    // The whole file is compared, so header fields not set above must have been stored with their
    // default values.
    EXPECT_EQ(node.read("mail/1.msg"), encode_message_header(expected) + text + '\0')
        << "zones and points stay 0; the text is copied unchanged";
}

// Worked through the mask 0x7413: 0x0181 loses 0x0100 and 0x0080, 0x0A02 keeps only 0x0002, and
// 0xF000 loses the top bit 0x8000.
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

// Drive and directories go, for backslash and slash paths alike, and repeated blanks leave no
// empty entries. The last case shows the limit of 71 characters: two entries of 34 and two blanks
// make 70, so only the "I" of "IN/ccc" is left.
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
    // Cut by three bytes, this message loses the zero that ends its text; cut to ten bytes, it
    // ends inside the fixed fields. Either way the complete first message is not stored. Echomail
    // differs: the netmail before it is stored and the packet stays. Only the first four letters
    // are compared, ignoring case, so "area code 812" counts as echomail too.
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

// A packet without messages gives a count of 0, which is still a success, so it is erased. Ending
// right after a whole message counts as the end of the packet, not as damage, and bytes behind the
// terminator are not read.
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
    // Seven little-endian words: type 2, from node 100 (octal 144) to node 1, both nets 5020
    // (0x139C, the octal bytes 234 and 23), attributes 1, cost 0.
    bytes += std::string("\2\0\144\0\1\0\234\23\234\23\1\0\0\0", 14);
    // Exactly 20 bytes. The date text ends at the zero, but the reader must step over the whole
    // field, or the garbage would become the start of the first name.
    bytes += std::string("5 Mar 26\0garbage....", 20);
    bytes += std::string(300, 'T') + '\0' + "From" + '\0' + std::string(300, 'S') + '\0';
    bytes += std::string("Body\r\0", 6) + kEnd;
    node.write("IN/a.pkt", bytes);
    unpack();
    const StoredMessageHeader h = stored("1.msg");
    EXPECT_EQ(h.date_time, "5 Mar 26");
    // Overlong texts are cut to what the stored header holds, 35 characters for a name and 71 for
    // the subject. The rest is skipped, so "From" and the body are still read from the right
    // place.
    EXPECT_EQ(h.to_name, std::string(35, 'T'));
    EXPECT_EQ(h.from_name, "From");
    EXPECT_EQ(h.subject, std::string(71, 'S'));
    EXPECT_EQ(stored_text("1.msg"), std::string("Body\r\0", 6));
}

TEST_F(UnpackerTest, NothingToUnpackOrNowhereToPutIt) {
    EXPECT_EQ(unpack(), Lines{"^  No PKT files found"});
    // A source directory that does not exist is reported just like one without packets.
    EXPECT_EQ(unpack("missing"), Lines{"^  No PKT files found"});

    const std::string bytes = packet_header() + packed("x") + kEnd;
    node.write("IN/a.pkt", bytes);
    // The packet is read before the target is tried, so the unpacking line comes first. The
    // failure to store keeps the packet byte for byte.
    EXPECT_EQ(unpack("IN", "nowhere"),
              (Lines{"#  Unpacking IN/a.pkt",
                     "!  Can't unpack IN/a.pkt, kept: cannot create a new message in nowhere: "
                     "No such file or directory"}));
    EXPECT_EQ(node.read("IN/a.pkt"), bytes);
    EXPECT_FALSE(node.exists("nowhere"));
}

}  // namespace

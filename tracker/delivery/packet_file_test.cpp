#include "tracker/delivery/packet_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/open_file_limit.h"
#include "platform/staging_name.h"
#include "testing/fault_file_system.h"
#include "testing/fixed_clock.h"
#include "testing/memory_node.h"
#include "testing/string_console.h"
#include "tests/support/tracker_fixture.h"
#include "tracker/state/tracker.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kHeader(58, 'H');
const std::string kEnd(2, '\0');

// A packed message as the reader sees one: fixed fields, date, three texts
// and the text, each with its NUL.
std::string message(const std::string& text) {
    return std::string("\2\0\1\0\2\0\3\0\4\0\0\0\0\0", 14) + std::string(20, '\0') +
           std::string("To\0From\0Subj\0", 13) + text + '\0';
}

struct PacketFileTest : ::testing::Test, testkit::TrackerFixture {
    DeliveryMemory memory;
    const std::string path = "out.pkt";

    PacketFileTest() {
        clock.set(0);
        tracker.log.quiet = true;
    }

    PacketAdd add(const std::string& text) {
        return add_to_packet(tracker.publishing(), tracker.node_flags, memory, path, kHeader,
                             message(text));
    }
    Lines log() const { return node.exists("vorelin.log") ? node.log_lines() : Lines{}; }
};

TEST_F(PacketFileTest, AppendingKeepsExactlyOneTerminator) {
    EXPECT_EQ(add("first"), PacketAdd::created);
    EXPECT_EQ(node.read(path), kHeader + message("first") + kEnd);
    EXPECT_EQ(add("second"), PacketAdd::appended);
    EXPECT_EQ(node.read(path), kHeader + message("first") + message("second") + kEnd);
    EXPECT_FALSE(node.exists(platform::staging_path_beside(path)));
    EXPECT_EQ(log(), Lines{});
}

// Packets that do not end with their terminator are cut back to their last
// complete message before anything is added; no complete message is lost.
TEST_F(PacketFileTest, ADamagedPacketIsCutBackToItsLastCompleteMessage) {
    const std::string one = kHeader + message("one");
    const struct {
        std::string on_disk;
        std::string expected;
        const char* logged;
    } cases[] = {
        {one + message("two").substr(0, 20), one + message("new") + kEnd, "20 bytes dropped"},
        {one, one + message("new") + kEnd, "0 bytes dropped"},
        {one + kEnd + "junk", one + message("new") + kEnd, "6 bytes dropped"},
        {kHeader, kHeader + message("new") + kEnd, "0 bytes dropped"},
        {"short", kHeader + message("new") + kEnd, "5 bytes dropped"},
        {"", kHeader + message("new") + kEnd, "0 bytes dropped"},
    };
    for (const auto& c : cases) {
        node.write(path, c.on_disk);
        node.remove("vorelin.log");
        EXPECT_EQ(add("new"), PacketAdd::appended) << c.logged;
        EXPECT_EQ(node.read(path), c.expected) << c.logged;
        EXPECT_EQ(log(), Lines{std::string("^  Packet out.pkt did not end with its terminator: ") +
                               "cut back to its last complete message, " + c.logged});
    }
}

// A packet is taken as whole unread only at the size this run left it and
// with its terminator; one that changed since (the mailer sent it and
// something else wrote one, or a program cut it short) is read through.
TEST_F(PacketFileTest, APacketChangedSinceThisRunWroteItIsReadThrough) {
    const std::string first = kHeader + message("first");
    const std::string other = kHeader + message("other");
    const struct {
        std::string on_disk;
        std::string kept;
        const char* logged;
    } cases[] = {
        {first + "xx", first, "2 bytes dropped"},  // the same size, no terminator
        {first + message("more").substr(0, 9), first, "9 bytes dropped"},  // longer, cut off
        {other, other, "0 bytes dropped"},                                 // shorter, no terminator
    };
    for (const auto& c : cases) {
        node.remove(path);
        node.remove("vorelin.log");
        ASSERT_EQ(add("first"), PacketAdd::created) << c.logged;
        node.write(path, c.on_disk);
        EXPECT_EQ(add("new"), PacketAdd::appended) << c.logged;
        EXPECT_EQ(node.read(path), c.kept + message("new") + kEnd) << c.logged;
        EXPECT_EQ(log(), Lines{std::string("^  Packet out.pkt did not end with its terminator: ") +
                               "cut back to its last complete message, " + c.logged});
    }
}

// A failed write leaves the packet as it was, or at worst without its
// terminator, which the next message mends: the messages already in it stay.
TEST_F(PacketFileTest, AFailedAppendLosesNoMessage) {
    ASSERT_EQ(add("first"), PacketAdd::created);
    const std::string before = node.read(path);

    fs.only_paths_containing("out.pkt");  // the log keeps its disk
    fs.fail_nth(testkit::FsOp::write, 1);
    EXPECT_EQ(add("second"), PacketAdd::failed);
    EXPECT_EQ(node.read(path), before);

    // The disk fills up in the middle of the message: the part written is
    // cut off, but the terminator finds no room to go back.
    fs.set_space_left(10);
    EXPECT_EQ(add("second"), PacketAdd::failed);
    fs.set_space_left(1 << 20);
    EXPECT_EQ(add("third"), PacketAdd::appended);
    EXPECT_EQ(node.read(path), kHeader + message("first") + message("third") + kEnd);
    EXPECT_EQ(log(), (Lines{"!  Can't write out.pkt: Input/output error",
                            "!  Can't write out.pkt: No space left on device",
                            "^  Packet out.pkt did not end with its terminator: cut back to its "
                            "last complete message, 2 bytes dropped"}));
}

// Under the node's flag the packet stays open from one message to the next;
// it is written through its name again as soon as the name stands for
// another file or another size, or the flag goes.
TEST_F(PacketFileTest, UnderTheNodesFlagThePacketStaysOpenWhileItsNameStandsForIt) {
    const std::string first = kHeader + message("first");
    const std::string other = kHeader + message("other") + kEnd;
    const struct {
        const char* between;
        std::function<void()> change;
        std::string kept;
    } cases[] = {
        {"nothing", [] {}, first + message("second")},
        {"replaced by a packet of the same size",
         [&] {
             node.write("new.pkt", kHeader + message("OTHER") + message("second") + kEnd);
             node.fs.rename("new.pkt", path);
         },
         kHeader + message("OTHER") + message("second")},
        {"sent and made anew", [&] { node.write(path, other); }, kHeader + message("other")},
        {"removed", [&] { node.remove(path); }, kHeader},
    };
    for (const auto& c : cases) {
        node.remove(path);
        tracker.node_flags.held["out"] = HeldNodeFlag{"out.bsy", 1};
        ASSERT_EQ(add("first"), PacketAdd::created) << c.between;
        ASSERT_EQ(add("second"), PacketAdd::appended) << c.between;
        const int opens = fs.calls(testkit::FsOp::open);
        c.change();
        EXPECT_NE(add("third"), PacketAdd::failed) << c.between;
        EXPECT_EQ(node.read(path), c.kept + message("third") + kEnd) << c.between;
        if (std::string(c.between) == "nothing") {
            EXPECT_EQ(fs.calls(testkit::FsOp::open), opens) << "kept open";
        }
    }
    EXPECT_EQ(log(), Lines{});

    // The flag released, the packet is the mailer's: the next message opens it.
    release_node_flags(fs, tracker.node_flags, 1);
    const int opens = fs.calls(testkit::FsOp::open);
    EXPECT_EQ(add("fourth"), PacketAdd::appended);
    EXPECT_GT(fs.calls(testkit::FsOp::open), opens);
}

// Mail for many nodes keeps only a few hundred packets open: the process
// never runs out of descriptors, and the others are written by name.
TEST_F(PacketFileTest, OnlySoManyPacketsStayOpen) {
    const size_t most = std::min(kMostKeptPackets, platform::open_file_limit() / 2);
    const size_t nodes = most + 20;
    for (int round = 0; round < 3; ++round)
        for (size_t n = 0; n < nodes; ++n) {
            const std::string base = "n" + std::to_string(n);
            tracker.node_flags.held.try_emplace(base, HeldNodeFlag{base + ".bsy", 1});
            ASSERT_NE(add_to_packet(tracker.publishing(), tracker.node_flags, memory, base + ".pkt",
                                    kHeader, message("m")),
                      PacketAdd::failed);
        }
    EXPECT_EQ(tracker.node_flags.kept_packets, most);
    for (const size_t n : {size_t{0}, nodes - 1})
        EXPECT_EQ(node.read("n" + std::to_string(n) + ".pkt"),
                  kHeader + message("m") + message("m") + message("m") + kEnd);
    release_node_flags(fs, tracker.node_flags, 1);
    EXPECT_EQ(tracker.node_flags.kept_packets, 0u);
    EXPECT_EQ(log(), Lines{});
}

TEST_F(PacketFileTest, APacketThatCannotBeCreatedIsReported) {
    EXPECT_EQ(add_to_packet(tracker.publishing(), tracker.node_flags, memory, "missing/out.pkt",
                            kHeader, message("x")),
              PacketAdd::failed);
    EXPECT_FALSE(node.exists("missing"));
    EXPECT_EQ(log(), Lines{"!  Can't create missing/out.pkt: No such file or directory"});
}

}  // namespace

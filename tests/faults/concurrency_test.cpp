// Programs of the suite started together over one node: of two tracker
// runs, or of the tracker and KOBLEX, exactly one works and the other says
// "Vorelin is busy" and ends with 0; no message is lost or doubled and the
// node index is always whole. And binkd polling the outbound again and
// again while PACK fills it in busy-flag mode never sends half a packet.
//
// The run that takes the flag waits in its script (EXEC) until the test
// opens a gate, and the test opens it only once one of the two has ended:
// so the two overlap whatever the scheduler does, and the one that ends
// first can only be the one that found the flag taken.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "formats/node_index_file.h"
#include "formats/packet.h"
#include "formats/stored_message.h"
#include "testing/message_builder.h"
#include "tests/faults/routing_scenario.h"
#include "tests/support/binkd_config.h"
#include "tests/support/local_port.h"
#include "tests/support/node_dir.h"
#include "tests/support/peer_process.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;
using testsupport::PeerProcess;

constexpr char kBusy[] = "Vorelin is busy";
constexpr int kGiveUpSeconds = 120;

// The first line waits for the gate; a moved message runs no further line.
constexpr char kGatedScript[] =
    "EXEC /usr/bin/timeout 60 /bin/sh -c \"while [ ! -e gate ]; do sleep 0.01; done\"\n"
    "MOVE out\n";

struct Started {
    std::unique_ptr<PeerProcess> process;
    std::string console_file;
    std::optional<int> code;
    std::string console() const { return testsupport::file_bytes(console_file); }
};

struct TogetherTest : ::testing::Test {
    testsupport::NodeDir node;
    testsupport::TempDir consoles;
    int next_message = 1;

    TogetherTest() {
        node.scripts.push_back({"gated.scr"});
        node.write("gated.scr", kGatedScript);
        node.write_config_files();
        fs::create_directories(node.path() / "out");
    }

    Started start(const std::string& program, const std::string& name) {
        Started s;
        s.console_file = consoles.file(name + ".console");
        s.process = std::make_unique<PeerProcess>(
            std::vector<std::string>{testsupport::built_program(program)}, node.path(),
            kGiveUpSeconds, s.console_file);
        return s;
    }

    // Opens the gate once either has ended, then waits for both.
    void finish_both(Started& a, Started& b, const std::function<void()>& open_more = {}) {
        const auto give_up =
            std::chrono::steady_clock::now() + std::chrono::seconds(kGiveUpSeconds);
        while (!(a.code = a.process->poll()) && !(b.code = b.process->poll()) &&
               std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        node.write("gate", "");
        if (open_more)
            open_more();
        a.code = a.process->wait();
        b.code = b.process->wait();
        fs::remove(node.path() / "gate");
    }

    void add_message(const std::string& mark) {
        testkit::MessageBuilder m;
        m.header.subject = mark;
        m.from(5020, 200).to(5020, 100).line("Text of " + mark);
        node.write("netmail/" + std::to_string(next_message++) + ".msg", m.bytes());
    }

    // How often each subject is found in `folder`; a half-written message
    // counts under "(not whole)".
    std::map<std::string, int> subjects_in(const std::string& folder) const {
        std::map<std::string, int> seen;
        for (const auto& path : testsupport::files_matching(node.path() / folder, ".msg")) {
            const std::string bytes = testsupport::file_bytes(path);
            if (!testsupport::whole_message(bytes))
                ++seen["(not whole)"];
            else
                ++seen[decode_message_header(bytes).subject];
        }
        return seen;
    }
};

TEST_F(TogetherTest, OfTwoTrackerRunsExactlyOneWorks) {
    std::map<std::string, int> moved;
    for (int round = 0; round < 50; ++round) {
        next_message = 1;
        for (const char* letter : {"a", "b"}) {
            const std::string mark = "round" + std::to_string(round) + letter;
            add_message(mark);
            moved[mark] = 1;
        }
        Started first = start("vorelinn", "first");
        Started second = start("vorelinn", "second");
        finish_both(first, second);

        EXPECT_EQ(first.code, 0) << first.console();
        EXPECT_EQ(second.code, 0) << second.console();
        const bool first_busy = first.console().find(kBusy) != std::string::npos;
        const bool second_busy = second.console().find(kBusy) != std::string::npos;
        EXPECT_NE(first_busy, second_busy) << "round " << round << "\nfirst:\n"
                                           << first.console() << "\nsecond:\n"
                                           << second.console();
        EXPECT_EQ(subjects_in("out"), moved) << "round " << round;
        EXPECT_TRUE(subjects_in("netmail").empty()) << "round " << round;
        EXPECT_FALSE(node.exists("vorelin.bsy")) << "round " << round;
        if (HasFailure())
            break;
    }
}

std::string dos_text(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text + "\x1A";
}

// Hands `text` to a KOBLEX that holds the flag and waits at the nodelist, a
// FIFO; nothing once that KOBLEX has ended (it found the flag taken).
void feed_nodelist(const std::string& fifo, const std::string& text, Started& koblex) {
    while (!koblex.process->poll()) {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0) {  // not opened by KOBLEX yet
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        ::fcntl(fd, F_SETFL, 0);
        size_t written = 0;
        while (written < text.size()) {
            const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
            if (n <= 0)
                break;
            written += static_cast<size_t>(n);
        }
        ::close(fd);
        return;
    }
}

// KOBLEX is held at its nodelist, a FIFO, as the tracker is held at its
// script: whichever takes the flag waits until the other has ended.
TEST_F(TogetherTest, TheTrackerAndKoblexNeverWorkAtTheSameTime) {
    const std::string nodelist = dos_text({"Zone,2,Z", "Host,5020,H", ",100,N", ",200,N"});
    ASSERT_EQ(::mkfifo(node.file("NODELIST.123").c_str(), 0600), 0);
    node.write("koblex.ctl", "NODELIST NODELIST.123\r\n");
    const std::string old_index = node.read("vorelin.ndx");
    const std::vector<IndexRecord> compiled = {
        {2, 0, 0, 0}, {2, 5020, 0, 0}, {2, 5020, 100, 0}, {2, 5020, 200, 0}};

    std::map<std::string, int> sent;
    int tracker_worked = 0;
    int koblex_worked = 0;
    for (int round = 0; round < 20; ++round) {
        const std::string mark = "round" + std::to_string(round);
        add_message(mark);
        sent[mark] = 1;
        Started tracker = start("vorelinn", "tracker");
        Started koblex = start("KOBLEX", "koblex");
        finish_both(tracker, koblex,
                    [&] { feed_nodelist(node.file("NODELIST.123"), nodelist, koblex); });

        EXPECT_EQ(tracker.code, 0) << tracker.console();
        EXPECT_EQ(koblex.code, 0) << koblex.console();
        const bool tracker_busy = tracker.console().find(kBusy) != std::string::npos;
        const bool koblex_busy = koblex.console().find(kBusy) != std::string::npos;
        EXPECT_NE(tracker_busy, koblex_busy) << "round " << round << "\ntracker:\n"
                                             << tracker.console() << "\nKOBLEX:\n"
                                             << koblex.console();
        tracker_worked += !tracker_busy;
        koblex_worked += !koblex_busy;

        // Each message once, moved or waiting; the index old or new, whole.
        std::map<std::string, int> seen = subjects_in("out");
        for (const auto& [subject, count] : subjects_in("netmail"))
            seen[subject] += count;
        EXPECT_EQ(seen, sent) << "round " << round;
        if (!tracker_busy) {
            EXPECT_TRUE(subjects_in("netmail").empty()) << "round " << round;
        }
        const std::string index = node.read("vorelin.ndx");
        if (!koblex_busy) {
            EXPECT_EQ(decode_index_records(index), compiled) << "round " << round;
        } else {
            EXPECT_TRUE(index == old_index || decode_index_records(index) == compiled);
        }
        EXPECT_FALSE(node.exists("vorelin.bsy")) << "round " << round;
        if (HasFailure())
            break;
    }
    EXPECT_EQ(tracker_worked + koblex_worked, 20);
}

// binkd skips a node whose .bsy exists and holds it while it sends; PACK
// in busy-flag mode waits for it and holds it while it writes.
TEST_F(TogetherTest, BinkdPollingWhilePackWorksNeverSendsHalfAPacket) {
    const std::optional<std::string> binkd = testsupport::find_peer("binkd");
    if (!binkd)
        GTEST_SKIP() << "binkd is not installed (Debian package binkd); "
                        "no mailer polled the outbound";
    constexpr int kMessages = 300;
    node.write("gated.scr", "BUSYSYSTEMFLAGS\nPACK n 1:234/56\nDELETE\n");
    for (int i = 0; i < kMessages; ++i) {
        testkit::MessageBuilder m;
        m.header.subject = "Netmail";
        m.from(5020, 200).to(234, 56).kludge("INTL 1:234/56 2:5020/200");
        m.line("Text of mark" + std::to_string(i));
        node.write("netmail/" + std::to_string(i + 1) + ".msg", m.bytes());
    }
    const int sender_port = testsupport::free_port();
    const int receiver_port = testsupport::free_port();
    ASSERT_NE(sender_port, 0);
    ASSERT_NE(receiver_port, 0);
    for (const char* folder : {"peer/inbound", "peer/outbound", "peer/received", "inbound"})
        fs::create_directories(node.path() / folder);
    node.write("binkd.cfg", testsupport::binkd_config(node.str(), "2:5020/100", 2, sender_port,
                                                      "1:234/56", receiver_port));
    node.write("peer/binkd.cfg",
               testsupport::binkd_config(node.file("peer"), "1:234/56", 1, receiver_port,
                                         "2:5020/100", sender_port));
    PeerProcess receiver({*binkd, "-s", "binkd.cfg"}, node.path() / "peer", kGiveUpSeconds);
    for (int i = 0; i < 100 && !testsupport::accepts_connections(receiver_port); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(testsupport::accepts_connections(receiver_port)) << "binkd did not listen";

    // What one session brought is taken out of the inbound at once, so that
    // no packet is renamed or written over by the next.
    int sessions = 0;
    int received_files = 0;
    const auto poll_once = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // spares the processor
        PeerProcess sender({*binkd, "-p", "binkd.cfg"}, node.path(), 60);
        sender.wait();
        ++sessions;
        for (const auto& entry : fs::directory_iterator(node.path() / "peer/inbound"))
            fs::rename(entry.path(), node.path() / "peer/received" /
                                         (std::to_string(received_files++) + "-" +
                                          entry.path().filename().string()));
    };
    Started tracker = start("vorelinn", "tracker");
    while (!(tracker.code = tracker.process->poll()))
        poll_once();
    ASSERT_EQ(tracker.code, 0) << tracker.console();
    for (int i = 0;
         i < 20 && !testsupport::files_matching(node.path() / "outbound.001", ".out").empty(); ++i)
        poll_once();
    EXPECT_TRUE(testsupport::files_matching(node.path() / "outbound.001", ".out").empty())
        << node.read("binkd.log");

    std::map<std::string, int> seen;
    for (const auto& entry : fs::directory_iterator(node.path() / "peer/received")) {
        const std::string bytes = testsupport::file_bytes(entry.path());
        const std::string name = entry.path().filename().string();
        ASSERT_GE(bytes.size(), packet::kHeaderSize + packet::kTerminatorSize) << name;
        size_t offset = packet::kHeaderSize;
        PackedMessage m;
        PacketRead read;
        while ((read = read_packed_message(bytes, offset, m)) == PacketRead::message) {
            const size_t at = m.text.find("Text of ");
            ++seen[at == std::string::npos ? "(no mark)"
                                           : m.text.substr(at + 8, m.text.find('\r', at) - at - 8)];
        }
        EXPECT_EQ(read, PacketRead::end) << name << " was sent cut off";
        EXPECT_EQ(bytes.substr(offset), std::string(2, '\0')) << name << " lacks its terminator";
    }
    std::map<std::string, int> expected;
    for (int i = 0; i < kMessages; ++i)
        expected["mark" + std::to_string(i)] = 1;
    EXPECT_EQ(seen, expected) << sessions << " sessions\n" << node.read("binkd.log");
}

}  // namespace

// The mailer's busy flags in real vorelinn runs: every write into a node's
// outbound files is made under the node's .bsy, which the run holds for its
// batch; a node the mailer holds keeps its mail for the next run; a flag a
// killed tracker left behind is taken back by the next run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "formats/packet.h"
#include "platform/process_identity.h"
#include "testing/message_builder.h"
#include "testing/packet_builder.h"
#include "tests/support/background_run.h"
#include "tests/support/node_dir.h"
#include "tests/support/script_run.h"

namespace {

using Lines = std::vector<std::string>;
using testkit::MessageBuilder;
const std::string kEnd(2, '\0');
const std::string kBusyNode = "outbound.001/00ea0038";  // 1:234/56
const std::string kFreeNode = "outbound/139c0001";      // 2:5020/1

struct BusyNodeRun : ::testing::Test {
    testsupport::NodeDir node;

    BusyNodeRun() {
        node.config.log_mask = 0xFFFF & ~0x0080;  // no debug
        for (const IndexRecord& listed :
             {IndexRecord{1, 234, 56, 0}, IndexRecord{2, 5020, 1, 0}, IndexRecord{2, 5020, 200, 0}})
            node.index.push_back(listed);
        node.scripts.push_back({"test.scr"});
        std::filesystem::create_directories(node.path() / "outbound.001");
        std::filesystem::create_directories(node.path() / "outbound");
    }

    unsigned serial = 0;

    MessageBuilder message(uint16_t zone, uint16_t net, uint16_t to_node, const std::string& text) {
        MessageBuilder m;
        m.header.subject = "Netmail";
        m.from(5020, 200).to(net, to_node);
        m.kludge("INTL " + std::to_string(zone) + ":" + std::to_string(net) + "/" +
                 std::to_string(to_node) + " 2:5020/200");
        m.kludge("MSGID: 2:5020/200 " + std::to_string(++serial));
        m.line(text);
        return m;
    }

    Lines run(const std::string& script) { return testsupport::run_test_script(node, script); }

    void make_executable(const std::string& name, const std::string& text) {
        node.write(name, text);
        chmod(node.file(name).c_str(), 0755);
    }

    // The texts of a packet's messages, up to their Via lines; the packet
    // must parse whole and end with exactly one terminator.
    static Lines texts_of(const std::string& bytes) {
        Lines texts;
        EXPECT_GE(bytes.size(), packet::kHeaderSize + 2);
        size_t offset = packet::kHeaderSize;
        PackedMessage m;
        while (read_packed_message(bytes, offset, m) == PacketRead::message) {
            // After the INTL and MSGID lines.
            const size_t start = m.text.find('\r', m.text.find('\r') + 1) + 1;
            texts.push_back(m.text.substr(start, m.text.find('\r', start) - start));
        }
        EXPECT_EQ(offset + 2, bytes.size()) << "ends right after its terminator";
        EXPECT_EQ(bytes.substr(offset), kEnd);
        return texts;
    }

    Lines names_in(const std::string& folder) const {
        Lines names;
        for (const auto& entry : std::filesystem::directory_iterator(node.path() / folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// A mailer sends a node's packet while cron starts the tracker: nothing is
// written for that node, the message stays, and the mail for other nodes
// goes on. Once the node is free, the next run takes the message.
TEST_F(BusyNodeRun, ANodeTheMailerHoldsKeepsItsMailForTheNextRun) {
    for (const char* extension : {".bsy", ".csy"}) {
        for (const std::string& stamp :
             {std::string("4242\n"), std::string(""), std::string("99999999 another-host\n")}) {
            const std::string flag = kBusyNode + extension;
            SCOPED_TRACE(flag + " holding '" + stamp + "'");
            const std::string kept = message(1, 234, 56, "For the busy node").bytes();
            node.write("netmail/1.msg", kept);
            node.write("netmail/2.msg", message(2, 5020, 1, "For a free node").bytes());
            node.write(flag, stamp);
            EXPECT_EQ(run("PACK\nDELETE\n"),
                      (Lines{
                          "^ netmail/1.msg System 1:234/56 is busy (" + flag +
                              "), message kept for the next run",
                          "^ netmail/1.msg Message kept for the next run: its system is busy",
                          "+ netmail/2.msg Message From 2:5020/200 to 2:5020/1 Packed to 2:5020/1",
                          "# netmail/2.msg Erased",
                      }));
            EXPECT_EQ(node.read("netmail/1.msg"), kept);
            EXPECT_EQ(names_in("outbound.001"), Lines{"00ea0038" + std::string(extension)});
            EXPECT_EQ(node.read(flag), stamp) << "the mailer's flag is left alone";
            EXPECT_EQ(texts_of(node.read(kFreeNode + ".out")), Lines{"For a free node"});
            EXPECT_FALSE(node.exists(kFreeNode + ".bsy"));

            std::filesystem::remove(node.file(flag));
            EXPECT_EQ(run("PACK\nDELETE\n"),
                      (Lines{
                          "+ netmail/1.msg Message From 2:5020/200 to 1:234/56 Packed to 1:234/56",
                          "# netmail/1.msg Erased",
                      }));
            EXPECT_EQ(texts_of(node.read(kBusyNode + ".out")), Lines{"For the busy node"});
            EXPECT_EQ(names_in("outbound.001"), Lines{"00ea0038.out"}) << "no flag left";
            std::filesystem::remove(node.file(kBusyNode + ".out"));
            std::filesystem::remove(node.file(kFreeNode + ".out"));
        }
    }
}

// Mail that waits for a busy system is the mailer at work, not an error:
// cron hears nothing of it. A hand-over that failed besides is one.
TEST_F(BusyNodeRun, MailWaitingForABusySystemIsNoErrorButAFailureBesidesIs) {
    node.write(kBusyNode + ".bsy", "4242\n");
    node.write_config_files();
    const std::string kept = message(1, 234, 56, "For the busy node").bytes();
    struct Case {
        std::string script;
        std::string keep_line;
        std::string errors;
    };
    for (const Case& c : {
             Case{"PACK\nDELETE\n",
                  "^ netmail/1.msg Message kept for the next run: its system is busy", ""},
             Case{"PACK\nCOPY missing/folder\nDELETE\n",
                  "! netmail/1.msg Message kept: an earlier hand-over of it failed",
                  "vorelinn: 2 errors in this run, see vorelin.log\n"},
             Case{"COPY missing/folder\nPACK\nDELETE\n",
                  "! netmail/1.msg Message kept: an earlier hand-over of it failed",
                  "vorelinn: 2 errors in this run, see vorelin.log\n"},
         }) {
        SCOPED_TRACE(c.script);
        node.write("netmail/1.msg", kept);
        node.write("test.scr", c.script);
        const auto result = testsupport::run_program_errors_apart(
            testsupport::built_program("vorelinn"), {"/Q"}, node.path());
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.errors, c.errors);
        const Lines lines = node.log_lines();
        EXPECT_EQ(lines.back(), c.keep_line);
        EXPECT_EQ(node.read("netmail/1.msg"), kept);
        std::filesystem::remove(node.file("vorelin.log"));
    }
}

// Attaches, requests and listed packets are written under the same flag.
TEST_F(BusyNodeRun, NoActionWritesIntoTheFilesOfABusyNode) {
    node.write(kBusyNode + ".bsy", "4242\n");
    MessageBuilder m = message(1, 234, 56, "Files");
    m.header.subject = "a.zip";
    m.attributes(0x0100);  // the sysop's own
    const std::string kept = m.bytes();
    for (const char* command : {"PACKPKT", "ATTACH", "FREQ"}) {
        node.write("netmail/1.msg", kept);
        EXPECT_EQ(run(std::string(command) + "\nDELETE\n"),
                  (Lines{"^ netmail/1.msg System 1:234/56 is busy (" + kBusyNode +
                             ".bsy), message kept for the next run",
                         "^ netmail/1.msg Message kept for the next run: its system is busy"}))
            << command;
        EXPECT_EQ(node.read("netmail/1.msg"), kept) << command;
        EXPECT_EQ(names_in("outbound.001"), Lines{"00ea0038.bsy"}) << command;
    }
}

// While the batch is written the node's flag stands, stamped with the
// tracker's process id and host; it goes when the batch is on the disk.
TEST_F(BusyNodeRun, TheNodesFlagStandsWhileTheBatchIsWrittenAndGoesWithIt) {
    for (int i = 1; i <= 3; ++i)
        node.write("netmail/" + std::to_string(i) + ".msg",
                   message(1, 234, 56, "Message " + std::to_string(i)).bytes());
    make_executable("look.sh", "#!/bin/sh\ncat " + kBusyNode + ".bsy >> seen.txt\n");
    EXPECT_EQ(run("PACK\nEXEC ./look.sh\nDELETE\n").size(), 3u * 3u);
    const std::string seen = node.read("seen.txt");
    const std::string first = seen.substr(0, seen.find('\n') + 1);
    EXPECT_EQ(seen, first + first + first) << "one flag for the whole batch";
    const std::string host_part = " " + platform::host_name() + "\n";
    ASSERT_GT(first.size(), host_part.size());
    EXPECT_EQ(first.substr(first.size() - host_part.size()), host_part);
    EXPECT_EQ(first.find_first_not_of("0123456789"), first.size() - host_part.size());
    EXPECT_FALSE(node.exists(kBusyNode + ".bsy"));
    EXPECT_EQ(texts_of(node.read(kBusyNode + ".out")),
              (Lines{"Message 1", "Message 2", "Message 3"}));
}

// In busy-flag mode the action waits for the node; BusyWaitMinutes 0
// waits not at all, and the message is kept.
TEST_F(BusyNodeRun, BusyWaitMinutesLimitsTheWaitOfTheBusyFlagMode) {
    node.config.busy_wait_minutes = 0;
    const std::string kept = message(1, 234, 56, "Wait").bytes();
    node.write("netmail/1.msg", kept);
    node.write(kBusyNode + ".bsy", "4242\n");
    EXPECT_EQ(run("BUSYSYSTEMFLAGS\nPACK\nDELETE\n"),
              (Lines{
                  "! netmail/1.msg Busy flag " + kBusyNode +
                      ".bsy still there after 0 minutes, gave up waiting",
                  "! netmail/1.msg Message kept: an earlier hand-over of it failed",
              }));
    EXPECT_EQ(node.read("netmail/1.msg"), kept);
    EXPECT_EQ(node.read(kBusyNode + ".bsy"), "4242\n");
}

// A flag the script set itself is no busy node: the mail goes under it,
// and the flag stays for the script to remove.
TEST_F(BusyNodeRun, UnderAFlagTheScriptSetTheMailGoesAndTheFlagStays) {
    node.write("netmail/1.msg", message(1, 234, 56, "Under my flag").bytes());
    const Lines lines = run("BUSYSYSTEMSET 1:234/56\nPACK\nDELETE\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "+ netmail/1.msg Created Busy Flag for 1:234/56");
    EXPECT_EQ(texts_of(node.read(kBusyNode + ".out")), Lines{"Under my flag"});
    EXPECT_EQ(node.read(kBusyNode + ".bsy"), "") << "the script's flag, as it set it";
    EXPECT_FALSE(node.exists("netmail/1.msg"));
}

std::string one_message_packet(const std::string& text) {
    const NetAddress us{2, 5020, 100, 0};
    const NetAddress busy{1, 234, 56, 0};
    PackedHeading m = testkit::packed_heading(us, busy);
    m.from_name = "Me";
    m.subject = "Hi";
    return testkit::PacketBuilder(us, busy)
        .message(m, "\x01INTL x\r\x01MSGID: x\r" + text + "\r")
        .bytes();
}

// A tracker killed while it held a node's flag: the next run cuts the
// node's packets back to their last complete message, then removes the
// flag, so the mailer neither stays away from the node nor sends a packet
// cut by the crash. Flags of others stay.
TEST_F(BusyNodeRun, AFlagAKilledTrackerLeftIsTakenBackAfterItsPacketsAreMended) {
    node.write("netmail/1.msg", message(1, 234, 56, "Before the crash").bytes());
    make_executable("hang.sh", "#!/bin/sh\necho $$ > hang.pid\nexec sleep 60\n");
    node.write_config_files();
    node.write("test.scr", "PACK\nEXEC ./hang.sh\n");
    {
        testsupport::BackgroundRun tracker(node.path());
        while (!node.exists("hang.pid") || node.read("hang.pid").empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        tracker.kill_now();
        kill(std::stoi(node.read("hang.pid")), SIGKILL);
    }
    ASSERT_TRUE(node.exists(kBusyNode + ".bsy")) << "the killed run's flag";
    // As if it died in the middle of a message.
    const std::string whole = node.read(kBusyNode + ".out");
    const std::string sound = whole.substr(0, whole.size() - 2);
    node.write(kBusyNode + ".out", sound + one_message_packet("cut").substr(58, 30));
    // A point's flag and packet left the same way; and flags of others.
    const std::string stamp = node.read(kBusyNode + ".bsy");
    node.write(kBusyNode + ".pnt/00000007.bsy", stamp);
    node.write(kBusyNode + ".pnt/00000007.cut", one_message_packet("Point").substr(0, 70));
    const std::string others[] = {"4242\n", "99999999 another-host\n", ""};
    for (size_t i = 0; i < 3; ++i)
        node.write("outbound/139c000" + std::to_string(i + 2) + ".bsy", others[i]);

    std::filesystem::remove(node.file("netmail/1.msg"));
    std::filesystem::remove(node.file("vorelin.log"));
    const Lines lines = run("");
    EXPECT_FALSE(node.exists(kBusyNode + ".bsy"));
    EXPECT_FALSE(node.exists(kBusyNode + ".pnt/00000007.bsy"));
    EXPECT_EQ(texts_of(node.read(kBusyNode + ".out")), Lines{"Before the crash"});
    EXPECT_EQ(node.read(kBusyNode + ".out"), sound + kEnd);
    EXPECT_EQ(node.read(kBusyNode + ".pnt/00000007.cut"),
              one_message_packet("Point").substr(0, 58) + kEnd)
        << "its header, and no message";
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(node.read("outbound/139c000" + std::to_string(i + 2) + ".bsy"), others[i]);
    const std::string process = stamp.substr(0, stamp.find(' '));
    EXPECT_EQ(lines, (Lines{
                         "^  Packet outbound.001/00ea0038.out did not end with its terminator: "
                         "cut back to its last complete message, 30 bytes dropped",
                         "^  Removing stale node flag outbound.001/00ea0038.bsy: process " +
                             process + " no longer runs",
                         "^  Packet outbound.001/00ea0038.pnt/00000007.cut did not end with its "
                         "terminator: cut back to its last complete message, 12 bytes dropped",
                         "^  Removing stale node flag outbound.001/00ea0038.pnt/00000007.bsy: "
                         "process " +
                             process + " no longer runs",
                         "^  Nothing to do",
                     }));
}

// After a reboot the id in a dead run's flag may belong to any program: a
// flag written before its process started is stale all the same, while the
// flag of a process that was running when it was written stands.
TEST_F(BusyNodeRun, AFlagWhoseIdNowBelongsToALaterProcessIsStale) {
    node.write_config_files();
    const std::string stamp =
        std::to_string(platform::current_process_id()) + " " + platform::host_name() + "\n";
    node.write(kBusyNode + ".bsy", stamp);
    node.write("outbound/139c0002.bsy", stamp);
    const auto before_this_process =
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 5);
    std::filesystem::last_write_time(node.file(kBusyNode + ".bsy"), before_this_process);

    const Lines lines = run("");
    EXPECT_FALSE(node.exists(kBusyNode + ".bsy"));
    EXPECT_EQ(node.read("outbound/139c0002.bsy"), stamp) << "written while its process ran";
    EXPECT_EQ(lines, (Lines{
                         "^  Removing stale node flag outbound.001/00ea0038.bsy: process " +
                             std::to_string(platform::current_process_id()) + " no longer runs",
                         "^  Nothing to do",
                     }));
}

}  // namespace

// Whole tracker runs, in-process over the fault-injecting file system, whose
// write of a flow or request line fails: the mailer takes an empty flow file
// for a crash poll, so a list file the action made for that line goes again,
// the message is kept, and the next run without the fault delivers it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/fault_file_system.h"
#include "testing/fixed_clock.h"
#include "testing/message_builder.h"
#include "testing/string_console.h"
#include "tests/support/node_dir.h"
#include "tests/support/scoped_chdir.h"
#include "tests/support/tracker_in_node.h"
#include "tracker/run/vorelinn.h"

namespace {

using Lines = std::vector<std::string>;

int run_tracker(platform::FileSystem& fs) {
    testkit::FixedClock clock{testsupport::kFifthOfMarch};
    testkit::StringConsole console;
    return run_vorelinn(platform::Env{fs, clock, platform::posix_program_starter(), console},
                        {"/Q"});
}

struct ListFileFault : ::testing::Test {
    testsupport::NodeDir node;
    testsupport::ScopedChdir here{node.path()};

    ListFileFault() {
        node.config.log_mask = 0xFFFF & ~0x0080 & ~0x0002;  // no debug, no reader warnings
        node.scripts.push_back({"test.scr"});
    }

    // The sysop's own crash file-attach to 1:234/56.
    std::string message() const {
        testkit::MessageBuilder m;
        m.header.subject = "/srv/files/report.zip";
        m.from(5020, 200).to(234, 56).attributes(0x0100 | 0x0010 | 0x0002);
        m.kludge("INTL 1:234/56 2:5020/200").kludge("MSGID: 2:5020/200 00000001");
        m.line("The report.");
        return m.bytes();
    }
};

TEST_F(ListFileFault, AFlowOrRequestFileMadeForALineThatFailedGoesAndTheMessageStays) {
    const struct {
        const char* script;
        const char* file;
        const char* line;
    } cases[] = {
        {"ATTACH\nDELETE\n", "outbound.001/00ea0038.clo", "/srv/files/report.zip\r\n"},
        {"FREQ\nDELETE\n", "outbound.001/00ea0038.req", "/srv/files/report.zip\r\n"},
        {"PACKPKT\nDELETE\n", "outbound.001/00ea0038.clo", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string kept = message();
        node.write("netmail/1.msg", kept);
        node.write_config_files();
        node.write("test.scr", c.script);
        testkit::FaultFileSystem faults(platform::posix_file_system());
        faults.only_paths_containing(c.file);
        faults.set_space_left(0);
        EXPECT_EQ(run_tracker(faults), 0);
        EXPECT_EQ(node.read("netmail/1.msg"), kept);
        EXPECT_FALSE(node.exists(c.file)) << "no empty list file for the mailer to poll with";
        EXPECT_FALSE(node.exists("outbound.001/00ea0038.pkt")) << "nor a packet nobody lists";
        EXPECT_FALSE(node.exists("outbound.001/00ea0038.bsy")) << "the node's flag went";
        const Lines lines = node.log_lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "! netmail/1.msg Message kept: an earlier hand-over of it failed");

        std::filesystem::remove(node.file("vorelin.log"));
        EXPECT_EQ(run_tracker(platform::posix_file_system()), 0);
        EXPECT_FALSE(node.exists("netmail/1.msg")) << "delivered by the next run";
        if (c.line != nullptr)
            EXPECT_EQ(node.read(c.file), c.line);
        else
            EXPECT_TRUE(node.exists("outbound.001/00ea0038.pkt"));
        std::filesystem::remove_all(node.path() / "outbound.001");
        std::filesystem::remove(node.file("vorelin.log"));
    }
}

}  // namespace

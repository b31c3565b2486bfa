/*
 * Checks that process_message, given no scripts, leaves a message file byte for byte as it was.
 */
#include "tracker/run/process_message.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/message_builder.h"
#include "tests/support/tracker_fixture.h"
#include "tracker/run/command_registry.h"

namespace {

using testkit::MessageBuilder;

struct ProcessMessage : ::testing::Test, testkit::TrackerFixture {};

// With no scripts a message is read and closed; nothing is written to it.
TEST_F(ProcessMessage, ClosesAndNeverWrites) {
    node.config.main_address = "1:234/56";
    node.index = {{2, 5020, 100, 0}, {2, 5020, 200, 0}, {1, 234, 56, 0}};
    // Limits the counts below to the message folder, so that work on other files can't disturb
    // them.
    fs.only_paths_containing("netmail/");
    tracker.config.record = node.config;
    tracker.config.index = NodeIndex(node.index);
    MessageBuilder m;
    m.from(5020, 100).to(5020, 200);
    m.kludge("INTL 2:5020/200 2:5020/100").kludge("MSGID: 2:5020/100 12345678");
    const std::string bytes = m.line("hello").bytes();
    node.write("netmail/1.msg", bytes);
    tracker.message_path = "netmail/1.msg";
    FloorMemories memories;
    process_message(tracker, memories, registered_command_handlers(memories));
    // Exactly one close: none would leak the open message, two would close it again.
    EXPECT_EQ(fs.calls(testkit::FsOp::close), 1);
    EXPECT_EQ(fs.calls(testkit::FsOp::write), 0);
    EXPECT_EQ(node.read("netmail/1.msg"), bytes);
    // The MSGID is remembered during analysis, so it counts even though no script ran.
    EXPECT_EQ(memories.seen_msgids.size(), 1u);
}

}  // namespace

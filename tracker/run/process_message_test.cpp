#include "tracker/run/process_message.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/fault_file_system.h"
#include "testing/fixed_clock.h"
#include "testing/memory_node.h"
#include "testing/message_builder.h"
#include "testing/string_console.h"
#include "tracker/run/command_registry.h"
#include "tracker/state/tracker.h"

namespace {

using testkit::MessageBuilder;

// With no scripts a message is read and closed; nothing is written to it.
TEST(ProcessMessage, ClosesAndNeverWrites) {
    testkit::MemoryNode node;
    node.config.main_address = "1:234/56";
    node.index = {{2, 5020, 100, 0}, {2, 5020, 200, 0}, {1, 234, 56, 0}};
    testkit::FixedClock clock{1772698023};
    testkit::StringConsole console;
    testkit::FaultFileSystem faults(node.fs);
    faults.only_paths_containing("netmail/");
    platform::Env faulty{faults, clock, platform::posix_program_starter(), console};
    Tracker t(faulty);
    t.config.record = node.config;
    t.config.index = NodeIndex(node.index);
    MessageBuilder m;
    m.from(5020, 100).to(5020, 200);
    m.kludge("INTL 2:5020/200 2:5020/100").kludge("MSGID: 2:5020/100 12345678");
    const std::string bytes = m.line("hello").bytes();
    node.write("netmail/1.msg", bytes);
    t.message_path = "netmail/1.msg";
    FloorMemories memories;
    process_message(t, memories, registered_command_handlers(memories));
    EXPECT_EQ(faults.calls(testkit::FsOp::close), 1);
    EXPECT_EQ(faults.calls(testkit::FsOp::write), 0);
    EXPECT_EQ(node.read("netmail/1.msg"), bytes);
    EXPECT_EQ(memories.seen_msgids.size(), 1u);
}

}  // namespace

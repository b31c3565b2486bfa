// FORWARD beside DELETE: the reply floor's action and the script's file
// action on one message, as a script puts them together.
#include <gtest/gtest.h>

#include "tracker/compose/reply_test_fixture.h"
#include "tracker/script/script_test_handlers.h"

namespace {

class ForwardThenDeleteTest : public ReplyActionTest {
protected:
    // What the script commands keep for the run.
    ScriptMemory script_memory;

    ForwardThenDeleteTest() { handlers = script_test_handlers(compose, delivery, script_memory); }
};

TEST_F(ForwardThenDeleteTest, ForwardAfterDeleteWritesNothing) {
    open_message(kReplyBody);
    run_command(Command::DELETE, "");
    end_batch();
    run_command(Command::FORWARD, "1:234/99");
    EXPECT_TRUE(names_in_netmail().empty());
    EXPECT_EQ(log_lines().back(), logged('!', "Message file does not exist"));
}

// The canonical script: FORWARD, then DELETE. A forward that did not reach
// the disk must not cost the message.
TEST_F(ForwardThenDeleteTest, AFailedForwardKeepsTheMessageThroughDelete) {
    node.write("fwd.tpl", "Forwarded\r");
    open_message(kReplyBody);
    fs.only_paths_containing(".tmp");
    fs.set_space_left(100);
    run_command(Command::FORWARD, "1:234/99 fwd.tpl");
    run_command(Command::DELETE, "");
    EXPECT_EQ(names_in_netmail(), std::vector<std::string>{"1.msg"});
    EXPECT_EQ(message_on_disk(), encode_message_header(header) + kReplyBody);
    EXPECT_TRUE(message.file.closed());
    const auto lines = log_lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2],
              logged('!', "Can't Create New Message: cannot write a new message in " +
                              node.file("netmail") + "/: No space left on device"));
    EXPECT_EQ(lines.back(), logged('!', "Message kept: an earlier hand-over of it failed"));
}

}  // namespace

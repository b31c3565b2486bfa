// One rule for a message that could not be read whole, whichever command
// meets it: it says so, hands nothing on, and DELETE keeps the message.
#include <gtest/gtest.h>

#include "tracker/script/handler_test_fixture.h"
#include "tracker/script/script_test_handlers.h"

namespace {

// A text line and a control line. "Hello" is there for INBODY to find, so its failure below comes
// from the read and not from the text.
const std::string kBody = "Hello\r\x01MSGID: 2:5020/1 1\r";

class UnreadableMessageTest : public HandlerTest {
protected:
    // What the script commands keep for the run.
    ScriptMemory script_memory;

    UnreadableMessageTest() {
        handlers = script_test_handlers(compose, delivery, script_memory);
        tracker.mask_directory = node.file("netmail") + "/";
        node.fs.add_directory("archive");
        node.fs.add_directory("echo");
        node.write("plain.tpl", "From ~FN\r");
        node.write("bc.tpl", "Body:\r~BC");
        node.write("bt.tpl", "Text:\r~BT");
        node.write("bk.tpl", "Kludges:\r~BK");
    }

    // The message file, opened with a read failing: the first one, before
    // the header, or the second one, after the first 64 KiB of a long body.
    void open_unreadable_message(int failing_read = 1, const std::string& body = kBody) {
        fs.only_paths_containing(kMessageName);
        fs.fail_nth(testkit::FsOp::read, failing_read);
        open_message(body);
        ASSERT_FALSE(message.file.readable());
    }
};

TEST_F(UnreadableMessageTest, NothingIsHandedOnAndDeleteKeepsTheMessage) {
    const std::string unreadable = "Can't read message file";
    const std::string macro_unreadable = "Error processing ~B macros : Can't read message file";
    const std::string out = node.file("out.txt");
    struct User {
        Command command;
        std::string arguments;
        std::vector<std::pair<char, std::string>> log;
        bool hand_over;
    };
    const User users[] = {
        {Command::COPY,
         node.file("archive"),
         {{'!', unreadable}, {'!', "Can't copy message"}},
         true},
        {Command::MOVE,
         node.file("archive"),
         {{'!', unreadable}, {'!', "Can't move message"}},
         true},
        {Command::FORWARD,
         "1:234/99 " + node.file("plain.tpl"),
         {{'!', unreadable}, {'!', "Can't Create New Message"}},
         true},
        {Command::WRITETOFILE,
         node.file("bc.tpl") + " " + out,
         {{'%', "Writing template " + node.file("bc.tpl") + " to file " + out},
          {'!', macro_unreadable},
          {'!', "Can't write file " + out}},
         true},
        {Command::MAKEMSG,
         "\"A\" 2:5020/100 \"B\" 1:234/56 \"S\" " + node.file("bt.tpl"),
         {{'!', macro_unreadable}, {'!', "Can't Create New Message"}},
         true},
        {Command::BOUNCE,
         node.file("bk.tpl"),
         {{'!', macro_unreadable}, {'!', "Can't Create New Message"}},
         true},
        {Command::WRITETOJAMECHO,
         node.file("echo/test") + " \"A\" 2:5020/100 \"B\" " + node.file("bc.tpl") + " \"S\"",
         {{'!', macro_unreadable}},
         true},
        {Command::INBODY, "Hello", {{'!', unreadable}}, false},
    };
    for (const User& user : users) {
        SCOPED_TRACE(keyword_of(user.command));
        node.remove("vorelin.log");
        message.hand_over_failed = false;
        open_unreadable_message();

        run_command(user.command, user.arguments);
        std::vector<std::string> expected;
        for (const auto& [level, text] : user.log)
            expected.push_back(logged(level, text));
        EXPECT_EQ(log_lines(), expected);
        EXPECT_EQ(message.hand_over_failed, user.hand_over);
        EXPECT_TRUE(node.names_in("archive").empty());
        EXPECT_EQ(node.names_in("netmail"), std::vector<std::string>{"1.msg"});
        EXPECT_FALSE(node.exists("out.txt"));
        EXPECT_FALSE(node.exists("echo/test.jdx"));

        run_command(Command::DELETE, "");
        EXPECT_TRUE(message.file.closed());
        EXPECT_EQ(message_on_disk(), encode_message_header(header) + kBody);
        EXPECT_EQ(log_lines().back(),
                  logged('!', user.hand_over ? "Message kept: an earlier hand-over of it failed"
                                             : "Message kept: it could not be read whole"));
    }
}

// What needs no body still works on an unreadable message; the header is
// written back only when it was read whole.
TEST_F(UnreadableMessageTest, SizeAndAWholeHeaderStillServe) {
    const std::string long_body = kBody + std::string(70000, 'x');
    open_unreadable_message(2, long_body);
    EXPECT_TRUE(test(Command::MSGSIZE, "100000"));
    run_command(Command::SETPVT, "");
    run_command(Command::WRITETOFILE, node.file("plain.tpl") + " " + node.file("out.txt"));
    EXPECT_EQ(node.read("out.txt"), "From John Doe\r");
    EXPECT_FALSE(message.hand_over_failed);
    header.attributes |= stored_message::kPrivate;
    EXPECT_EQ(message_on_disk(), encode_message_header(header) + long_body);

    node.remove("vorelin.log");
    header.attributes = 0;
    open_unreadable_message(1);
    run_command(Command::SETPVT, "");
    EXPECT_EQ(message_on_disk(), encode_message_header(header) + kBody);
    EXPECT_EQ(log_lines(), std::vector<std::string>{
                               logged('!', "Can't write message header: Input/output error")});
}

}  // namespace

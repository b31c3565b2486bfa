#include "tracker/compose/body_copy.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "testing/fault_file_system.h"
#include "tracker/compose/compose_test_support.h"

namespace {

struct BodyCase {
    std::string body;
    bool text;
    bool control_lines;
    std::string expected;
    bool complete;
};

TEST(CopyBody, SwitchesAndDefusing) {
    const std::string soh = "\x01";
    const std::string nul(1, '\0');
    const std::string sample = composetest::kSampleBody + nul + "after the end";
    const BodyCase cases[] = {
        {sample, true, true, "Hi\r@MSGID: 2:345/1 1234abcd\r-+- X\r + Origin: Y (1:1/1)\r", true},
        {sample, true, false, "Hi\r-+- X\r + Origin: Y (1:1/1)\r", true},
        {sample, false, true, "@MSGID: 2:345/1 1234abcd\r", true},
        {sample, false, false, "", true},
        {"", true, true, "", true},
        // Dashes and asterisks: only the byte after a tested dash or blank.
        {"--|---|----|- --| --|-*|- *", true, false, "-+|-+-|-+-+|- --| --|-*|- +", true},
        {"2 * 3 *x", true, false, "2 + 3 +x", true},
        {"**  **", true, false, "**  **", true},
        // A text ending in a dash or blank ends the copy with it.
        {"end -" + nul + "-", true, true, "end -", true},
        {"end  " + nul + "*", true, true, "end  ", true},
        // Control lines take their further line ends along, shown or dropped.
        {soh + "A\n\r\nB" + soh + "C\r\rD", true, true, "@A\n\r\nB@C\r\rD", true},
        {soh + "A\n\r\nB" + soh + "C\r\rD", true, false, "BD", true},
        {soh + "A\r" + soh + "B\r", false, true, "@A\r@B\r", true},
        {"x\r" + soh + "A\r" + nul, false, true, "@A\r", true},
        // After a dash or a blank an SOH is copied as text.
        {"- " + soh + "A\r", true, false, "- " + soh + "A\r", true},
        // A control line cut off by the end of the body.
        {"Hi\r" + soh + "MSGID: 1" + nul + "\r", true, true, "Hi\r@MSGID: 1", false},
        {"Hi\r" + soh + "MSGID: 1", true, false, "Hi\r", false},
        {"Hi\r" + soh + "MSGID: 1", false, true, "@MSGID: 1", false},
        {"Hi\r" + soh, false, false, "", false},
    };
    for (const auto& c : cases) {
        std::string output = "<";
        EXPECT_EQ(copy_body(output, c.body, c.text, c.control_lines) == BodyCopy::whole, c.complete)
            << c.body;
        EXPECT_EQ(output, "<" + c.expected)
            << c.body << " text " << c.text << " control " << c.control_lines;
    }
}

using MessageBody = composetest::ComposeFixture;

TEST_F(MessageBody, CopiesTheStoredBodyUpToItsNul) {
    store_body(composetest::kSampleBody + '\0' +
               "\x01"
               "after the end\r");
    std::string output;
    EXPECT_TRUE(copy_message_body(tracker.log, message.file, output, true, true));
    EXPECT_EQ(output, "Hi\r@MSGID: 2:345/1 1234abcd\r-+- X\r + Origin: Y (1:1/1)\r");
    EXPECT_EQ(console.text(), "");
}

TEST_F(MessageBody, ClosedMessageLogsAndAddsNothing) {
    message.file.close();
    std::string output;
    EXPECT_TRUE(copy_message_body(tracker.log, message.file, output, true, true));
    EXPECT_EQ(output, "");
    EXPECT_EQ(console.text(), "Error : Error processing ~B macros : Message file does not exist\n");
}

TEST_F(MessageBody, UnreadableMessageLogsAndFails) {
    testkit::FaultFileSystem faults(node.fs);
    faults.fail_nth(testkit::FsOp::read, 1);
    store_body(composetest::kSampleBody, faults);
    std::string output;
    EXPECT_FALSE(copy_message_body(tracker.log, message.file, output, true, true));
    EXPECT_EQ(output, "");
    EXPECT_EQ(console.text(), "Error : Error processing ~B macros : Can't read message file\n");
}

// The file is read in pieces of 64 KiB: a dash pair, a blank and asterisk
// and a control line that a piece boundary cuts are copied as if whole, and
// a drain takes the copy out of memory as it grows, also within a control
// line longer than the buffer, without changing a byte.
TEST_F(MessageBody, PieceBoundariesAndDrainsChangeNothing) {
    const size_t piece = 64 * 1024;
    const std::string filler(piece - 1, 'a');
    const std::string body = filler + "--" + filler.substr(1) + "\x01MSGID: 1\r" +
                             filler.substr(9) + " *" + std::string(3 * piece, 'z') + "\x01" +
                             std::string(5 * piece, 'k') + "\r--";
    ASSERT_EQ(body.substr(2 * piece - 1, 2), "\x01M");
    const std::string expected = filler + "-+" + filler.substr(1) + "@MSGID: 1\r" +
                                 filler.substr(9) + " +" + std::string(3 * piece, 'z') + "@" +
                                 std::string(5 * piece, 'k') + "\r-+";
    store_body(body + '\0');

    std::string whole;
    EXPECT_TRUE(copy_message_body(tracker.log, message.file, whole, true, true));
    EXPECT_EQ(whole, expected);

    std::string drained;
    size_t largest = 0;
    const OutputDrain drain = [&](std::string& output) {
        largest = std::max(largest, output.size());
        drained += output;
        output.clear();
        return true;
    };
    std::string rest;
    EXPECT_TRUE(copy_message_body(tracker.log, message.file, rest, true, true, drain));
    EXPECT_EQ(drained + rest, expected);
    EXPECT_FALSE(drained.empty());
    EXPECT_LT(largest, kDrainSize + 16) << "the buffer is emptied as soon as it is full";
    EXPECT_EQ(console.text(), "");

    // A drain that cannot write stops the copy; it is not a read error.
    std::string stopped;
    EXPECT_FALSE(copy_message_body(tracker.log, message.file, stopped, true, true,
                                   [](std::string&) { return false; }));
    EXPECT_EQ(console.text(), "");
}

}  // namespace

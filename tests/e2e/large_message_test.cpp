// A message of several megabytes through every action that copies a body:
// MOVE, COPY, FORWARD, WRITETOFILE, APPENDTOFILE and WRITETOJAMECHO with
// ~BC, INBODY. The body passes through in pieces; every copy must still
// come out byte for byte, also where a piece ends inside a control line,
// a dash pair or a blank and asterisk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/message_builder.h"
#include "tests/support/node_dir.h"
#include "tests/support/script_run.h"

namespace {

using Lines = std::vector<std::string>;

// The body of the message and its copy as ~BC writes it: control lines
// shown with '@', a dash after a dash and an asterisk after a blank
// turned into '+'.
struct LargeBody {
    std::string body;
    std::string copy;

    void add(const std::string& as_stored, const std::string& as_copied) {
        body += as_stored;
        copy += as_copied;
    }
};

LargeBody large_body() {
    LargeBody b;
    b.add("\x01INTL 2:5020/100 2:5020/200\r", "@INTL 2:5020/100 2:5020/200\r");
    b.add("\x01MSGID: 2:5020/200 0badcafe\r", "@MSGID: 2:5020/200 0badcafe\r");
    for (int i = 0; i < 60000; ++i) {
        const std::string n = std::to_string(i);
        // Lines of changing lengths, so that pieces end everywhere in them.
        const std::string pad(static_cast<size_t>(i % 37), 'x');
        b.add("Line " + n + pad + " -- a * b --- c\r", "Line " + n + pad + " -- a + b --+ c\r");
        if (i % 5000 == 0)
            b.add(
                "\x01"
                "TRACE " +
                    n + "\r",
                "@TRACE " + n + "\r");
    }
    const std::string long_control(300 * 1024, 'k');
    b.add("\x01" + long_control + "\r", "@" + long_control + "\r");
    b.add("needle at the end\r", "needle at the end\r");
    return b;
}

TEST(LargeMessageRun, EveryCopyOfALargeBodyComesOutWhole) {
    testsupport::NodeDir node;
    node.config.log_mask = 0xFFFF & ~0x0080 & ~0x0002;  // no debug, no reader warnings
    node.scripts.push_back({"test.scr"});
    for (const char* folder : {"archive", "moved", "echo"})
        std::filesystem::create_directories(node.path() / folder);
    node.write("body.tpl", "~BC");
    node.write("fwd.tpl", "Forwarded:\n");

    const LargeBody b = large_body();
    ASSERT_GT(b.body.size(), 2u * 1024 * 1024);
    testkit::MessageBuilder m;
    m.header.subject = "Large";
    m.from(5020, 200).to(5020, 100);
    m.raw(b.body);
    const std::string tail = "after the NUL";
    const std::string original = m.bytes() + tail;
    node.write("netmail/1.msg", original);

    const Lines log = testsupport::run_test_script(
        node,
        "COPY archive\n"
        "FORWARD 2:5020/1 fwd.tpl\n"
        "WRITETOFILE body.tpl out.txt\n"
        "APPENDTOFILE body.tpl appended.txt\n"
        "WRITETOJAMECHO echo/big \"Robot\" 2:5020/100 \"All\" body.tpl \"Big\"\n"
        "INBODY needle at the end\n"
        "OUTLOG found\n"
        "MOVE moved\n");
    EXPECT_EQ(log, (Lines{
                       "# netmail/1.msg Copied to archive/1.msg",
                       "# netmail/1.msg Forwarded to 2:5020/1",
                       "% netmail/1.msg Writing template body.tpl to file out.txt",
                       "% netmail/1.msg Appending template body.tpl to file appended.txt",
                       "% netmail/1.msg Posted message to JAM",
                       "- netmail/1.msg found",
                       "# netmail/1.msg Moved to moved/1.msg",
                   }));

    EXPECT_TRUE(node.read("archive/1.msg") == original) << "COPY";
    EXPECT_TRUE(node.read("moved/1.msg") == original) << "MOVE";
    EXPECT_TRUE(node.read("out.txt") == b.copy) << "WRITETOFILE";
    EXPECT_TRUE(node.read("appended.txt") == b.copy) << "APPENDTOFILE";
    const std::string jdt = node.read("echo/big.jdt");
    EXPECT_TRUE(jdt.compare(0, b.copy.size(), b.copy) == 0) << "WRITETOJAMECHO";
    EXPECT_EQ(jdt.find("\r--- ", b.copy.size()), b.copy.size());
    const std::string forwarded = node.read("netmail/2.msg");
    const size_t copied_at = forwarded.find("Forwarded:\r") + 11;
    EXPECT_TRUE(forwarded.compare(copied_at, b.copy.size(), b.copy) == 0) << "FORWARD";
    EXPECT_FALSE(node.exists("netmail/1.msg"));
}

}  // namespace

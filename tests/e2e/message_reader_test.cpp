// The message reader inside a real vorelinn run: what the analysis of the
// scanned messages reports in the log, and that it leaves them as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/message_builder.h"
#include "tests/support/node_dir.h"
#include "tests/support/run_program.h"

namespace {

using testkit::MessageBuilder;

struct ReaderRun : ::testing::Test {
    testsupport::NodeDir node;

    ReaderRun() {
        node.config.log_mask = 0x0001 | 0x0002;  // errors and warnings
        node.config.extra_flags = "XXX";
        node.index.push_back({2, 5020, 200, 0});
        node.write_config_files();
    }

    testsupport::ProgramResult run() {
        return testsupport::run_program(testsupport::built_program("vorelinn"), {"/Q"},
                                        node.path());
    }
};

TEST_F(ReaderRun, WarningsOfEachMessageInOrder) {
    // 1: nothing but the header: mail of our own zone, both systems listed.
    node.write("netmail/1.msg", MessageBuilder().from(5020, 100).to(5020, 200).bytes());
    // 2: MSGID but no INTL; the destination is unlisted.
    node.write("netmail/2.msg",
               MessageBuilder().from(5020, 100).to(5020, 9).kludge("MSGID: 2:5020/100 1").bytes());
    // 3: INTL and FMPT, no MSGID; a FLAGS word in the wrong case.
    node.write("netmail/3.msg", MessageBuilder()
                                    .kludge("INTL 2:5020/200 2:5020/100")
                                    .kludge("FMPT 5")
                                    .kludge("FLAGS DIR  IMM XXX dir")
                                    .bytes());
    // 4: the INTL line arrives in the second part of a line of 5000
    // characters; the MSGID in the open last line counts.
    const std::string pid = "\x01PID: " + std::string(4096 - 6, 'p');
    node.write("netmail/4.msg", MessageBuilder()
                                    .raw(pid + "\x01INTL 2:5020/200 2:5020/100" +
                                         std::string(5000 - 4096 - 27, ' ') + "\r")
                                    .raw("\x01MSGID: 2:5020/100 2")
                                    .bytes());
    // 5: shorter than a header: no stored message at all.
    node.write("netmail/5.msg", "Sysop");
    // 6: all there.
    node.write("netmail/6.msg", MessageBuilder()
                                    .kludge("INTL 2:5020/200 2:5020/100")
                                    .kludge("MSGID: 2:5020/100 3")
                                    .line("Hello")
                                    .bytes());
    const std::vector<std::string> files = {"1.msg", "2.msg", "3.msg", "4.msg", "5.msg", "6.msg"};
    std::vector<std::string> before;
    for (const std::string& f : files)
        before.push_back(node.read("netmail/" + f));

    const auto result = run();
    EXPECT_EQ(result.exit_code, 0);
    const std::vector<std::string> expected = {
        "^ netmail/1.msg No MSGID Kludge",
        "^ netmail/1.msg No INTL Kludge",
        "^ netmail/2.msg No INTL Kludge",
        "^ netmail/2.msg Unlisted To Address",
        "^ netmail/3.msg Unknown flag dir",
        "^ netmail/3.msg No MSGID Kludge",
        "! netmail/5.msg Not a stored message (shorter than the 190-byte message header): left "
        "alone",
    };
    EXPECT_EQ(node.log_lines(), expected);
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(node.read("netmail/" + files[i]), before[i]) << files[i];
    EXPECT_FALSE(node.exists("vorelin.bsy"));

    // A second run over the same messages tells the same.
    std::filesystem::remove(node.path() / "vorelin.log");
    EXPECT_EQ(run().exit_code, 0);
    EXPECT_EQ(node.log_lines(), expected);
}

TEST_F(ReaderRun, ScriptsSeeDuplicatesLoopsFlagsAndUue) {
    node.scripts = {{"report.scr"}};
    node.config.log_mask = 0x0004;  // script texts only
    node.config.uue_threshold = 1;
    node.write_config_files();
    node.write("report.scr",
               "NOBREAK\nDUPE\nJNE a\nOUTLOG dupe\n:a\nLOOP\nJNE b\nOUTLOG loop\n:b\n"
               "IMM\nJNE c\nOUTLOG imm\n:c\nUUE\nJNE d\nOUTLOG uue\n:d\n");
    const std::string uue = "M" + std::string(60, '!');
    auto message = [](const std::string& msgid) {
        return MessageBuilder().kludge("INTL 2:5020/200 2:5020/100").kludge("MSGID: " + msgid);
    };
    node.write("netmail/1.msg", message("2:5020/100 1").kludge("FLAGS IMM").bytes());
    node.write("netmail/2.msg", message("2:5020/100 1").line(uue).line(uue).bytes());
    node.write("netmail/3.msg",
               message("2:5020/100 2")
                   .kludge("Via 2:5020/100@fidonet @20260305.090703.UTC+1 Vorelin 3.10")
                   .bytes());
    node.write("netmail/4.msg", message("2:5020/100 3").line(uue).bytes());

    const std::vector<std::string> expected = {
        "- netmail/1.msg imm",
        "- netmail/2.msg dupe",
        "- netmail/2.msg uue",
        "- netmail/3.msg loop",
    };
    // Duplicates are known within a run only: the second run tells the same.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(run().exit_code, 0);
        EXPECT_EQ(node.log_lines(), expected) << "run " << pass + 1;
        std::filesystem::remove(node.path() / "vorelin.log");
    }
}

}  // namespace

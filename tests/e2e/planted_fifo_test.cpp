// FIFOs planted where the tracker opens its files: a flow or request file,
// the posting's vorelin.tmp, a semaphore, a file a template is appended
// to, a template, the log. Opening one once waited for a writer or reader
// for ever, with the busy flag left standing; now each is refused at once
// and named in the log (the log itself on standard error). Every run here
// is bounded in time and fails its test when it outlasts the bound.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/message_builder.h"
#include "tests/support/node_dir.h"
#include "tests/support/run_program.h"
#include "tests/support/script_run.h"

namespace {

using Lines = std::vector<std::string>;

constexpr std::chrono::seconds kBound{20};

struct PlantedFifoRun : ::testing::Test {
    testsupport::NodeDir node;

    PlantedFifoRun() {
        node.config.log_mask = 0xFFFF & ~0x0080 & ~0x0002;  // no debug, no reader warnings
        node.scripts.push_back({"test.scr"});
        node.write("post.tpl", "Posted\r");
        std::filesystem::create_directories(node.path() / "echo");
        std::filesystem::create_directories(node.path() / "outbound.001");
    }

    static std::string mail() {
        testkit::MessageBuilder m;
        m.header.subject = "Netmail";
        m.from(5020, 200).to(234, 56);
        m.kludge("INTL 1:234/56 2:5020/200").kludge("MSGID: 2:5020/200 0badcafe");
        m.line("Hello");
        return m.bytes();
    }

    void plant_fifo(const std::string& where) {
        ASSERT_EQ(::mkfifo((node.path() / where).c_str(), 0600), 0) << where;
    }

    bool is_fifo(const std::string& where) {
        return std::filesystem::is_fifo(std::filesystem::symlink_status(node.path() / where));
    }
};

// Every case ends with DELETE: a refused hand-over keeps the message.
TEST_F(PlantedFifoRun, NoFifoHoldsTheRun) {
    const struct Case {
        const char* fifo;
        const char* script;
        Lines log;
        bool message_kept;
    } cases[] = {
        {"outbound.001/00ea0038.flo",
         "PACKPKT\n",
         {"! netmail/1.msg Can't create outbound.001/00ea0038.flo: not a regular file",
          "! netmail/1.msg Message kept: an earlier hand-over of it failed"},
         true},
        {"outbound.001/00ea0038.req",
         "FREQ\n",
         {"! netmail/1.msg Can't create outbound.001/00ea0038.req: not a regular file",
          "! netmail/1.msg Message kept: an earlier hand-over of it failed"},
         true},
        {"vorelin.tmp",
         "WRITETOJAMECHO echo/test \"Robot\" 2:5020/100 \"All\" post.tpl \"Hi\"\n",
         {"! netmail/1.msg Can't create vorelin.tmp: not a regular file",
          "! netmail/1.msg Message kept: an earlier hand-over of it failed"},
         true},
        {"mailer.flg",
         "SEMAPHORE mailer.flg\n",
         {"! netmail/1.msg Can't Create mailer.flg: not a regular file",
          "! netmail/1.msg Message kept: an earlier hand-over of it failed"},
         true},
        {"report.txt",
         "APPENDTOFILE post.tpl report.txt\n",
         {"% netmail/1.msg Appending template post.tpl to file report.txt",
          "! netmail/1.msg Can't open/create file report.txt: not a regular file",
          "! netmail/1.msg Message kept: an earlier hand-over of it failed"},
         true},
        {"fifo.tpl",
         "WRITETOJAMECHO echo/test \"Robot\" 2:5020/100 \"All\" fifo.tpl \"Hi\"\n",
         // A posting without its template's text is not made.
         {"! netmail/1.msg Can't open fifo.tpl: not a regular file",
          "! netmail/1.msg Message kept: an earlier hand-over of it failed"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fifo);
        plant_fifo(c.fifo);
        node.write("netmail/1.msg", mail());
        const Lines log =
            testsupport::run_test_script(node, std::string(c.script) + "DELETE\n", kBound);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(node.exists("netmail/1.msg"), c.message_kept);
        EXPECT_TRUE(is_fifo(c.fifo));
        EXPECT_FALSE(node.exists("vorelin.bsy"));
        std::filesystem::remove(node.path() / c.fifo);
        std::filesystem::remove(node.path() / "netmail/1.msg");
    }
}

// The log as a FIFO ends the run before any mail is touched, with a clear
// text on standard error, and takes the busy flag away with it.
TEST_F(PlantedFifoRun, AFifoForTheLogEndsTheRun) {
    plant_fifo("vorelin.log");
    node.write("netmail/1.msg", mail());
    node.write_config_files();
    node.write("test.scr", "DELETE\n");
    const auto result = testsupport::run_program(testsupport::built_program("vorelinn"), {"/Q"},
                                                 node.path(), kBound);
    ASSERT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_code, 7) << result.console;
    EXPECT_NE(
        result.console.find("Fatal : Can't Open/Create Log File vorelin.log: not a regular file\n"),
        std::string::npos)
        << result.console;
    EXPECT_TRUE(node.exists("netmail/1.msg"));
    EXPECT_FALSE(node.exists("vorelin.bsy"));
    EXPECT_TRUE(is_fifo("vorelin.log"));
}

// A script that is a FIFO is a script that cannot be opened.
TEST_F(PlantedFifoRun, AFifoForAScriptIsOneThatCannotBeOpened) {
    node.write("netmail/1.msg", mail());
    node.write_config_files();
    plant_fifo("test.scr");
    const auto result = testsupport::run_program(testsupport::built_program("vorelinn"), {"/Q"},
                                                 node.path(), kBound);
    ASSERT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_code, 5) << result.console;
    EXPECT_TRUE(node.exists("netmail/1.msg"));
    EXPECT_FALSE(node.exists("vorelin.bsy"));
}

}  // namespace

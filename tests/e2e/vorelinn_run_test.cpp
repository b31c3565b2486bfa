// Start-up, command line, busy flag, scan loop and log of vorelinn, run as
// its own process in a node directory.
#include <gtest/gtest.h>

#include "tests/support/held_flag.h"
#include "tests/support/message_builder.h"
#include "tests/support/node_dir.h"
#include "tests/support/run_program.h"
#include "tracker/run/command_line.h"
#include "tracker/run/vorelinn.h"

namespace {

const std::string kBannerLine =
    "Vorelin 3.10.Beta1/Win32 - netmail tracker for FidoNet-technology networks\n";

struct VorelinnRun : ::testing::Test {
    testsupport::NodeDir node;

    testsupport::ProgramResult run(const std::vector<std::string>& args = {}) {
        return testsupport::run_program(testsupport::built_program("vorelinn"), args, node.path());
    }
};

TEST_F(VorelinnRun, UsageAndBadArgumentsLeaveTheFlagAlone) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string console;
    } cases[] = {
        {{"/h", "/bogus"}, 0, kUsageText},
        {{"-h"}, 0, kUsageText},
        {{"/Q", "--help"}, 0, kUsageText},
        {{"/Q", "/H"}, 0, kUsageText},
        {{"/N", "/T", "/H"}, 0, kUsageText},
        {{"/n", "/bogus"}, 3, "Unknown command line argument : /bogus\nTry VORELIN /H.\n"},
        {{"/bogus", "/H"}, 3, "Unknown command line argument : /bogus\nTry VORELIN /H.\n"},
        {{"/F"}, 3, "Command line argument /F needs a value\nTry VORELIN /H.\n"},
        {{"/u", "in"}, 3, "Command line argument /u needs two values\nTry VORELIN /H.\n"},
        {{"/S", std::string(255, 's')},
         3,
         "Command line value too long (more than 254 characters) : " + std::string(255, 's') +
             "\nTry VORELIN /H.\n"},
    };
    node.write_config_files();
    node.write("vorelin.bsy", "");  // someone else's flag: none of these may touch it
    for (const auto& c : cases) {
        const auto result = run(c.args);
        EXPECT_EQ(result.exit_code, c.code) << c.args[0];
        EXPECT_EQ(result.console, kBannerLine + c.console) << c.args[0];
        EXPECT_TRUE(node.exists("vorelin.bsy"));
    }
    EXPECT_FALSE(node.exists("vorelin.log"));
}

TEST_F(VorelinnRun, BusyRunEndsWithZeroAndKeepsTheFlag) {
    node.write_config_files();
    node.write("vorelin.bsy", "other run");
    const testsupport::HeldFlag held(node.file("vorelin.bsy"));
    const auto result = run();
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.console, kBannerLine + "Vorelin is busy\n");
    EXPECT_EQ(node.read("vorelin.bsy"), "other run");
}

TEST_F(VorelinnRun, NothingToDoStillTakesAndDropsTheFlag) {
    node.write_config_files();
    const auto result = run();
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.console, kBannerLine + "Warning : Nothing to do\n\n");
    EXPECT_EQ(node.log_lines(), std::vector<std::string>{"^  Nothing to do"});
    EXPECT_FALSE(node.exists("vorelin.bsy"));
}

TEST_F(VorelinnRun, ScansInSortedOrderAndLogsUnopenableMessages) {
    node.config.log_mask = 0x0001 | 0x0080;  // the empty messages' warnings are not the point
    node.write_config_files();
    node.write("netmail/2.msg", std::string(190, '\0'));
    node.write("netmail/1.MSG", std::string(190, '\0'));
    std::filesystem::create_directory(node.path() / "netmail" / "3.msg");
    const auto result = run();
    EXPECT_EQ(result.exit_code, 0);
    const std::vector<std::string> expected = {
        "~ netmail/1.MSG Scaning : netmail/1.MSG",
        "~ netmail/2.msg Scaning : netmail/2.msg",
        "~ netmail/3.msg Scaning : netmail/3.msg",
        "! netmail/3.msg Not a stored message (a directory): left alone",
    };
    EXPECT_EQ(node.log_lines(), expected);
    const std::string blank = "\r" + std::string(79, ' ') + "\r";
    EXPECT_EQ(result.console,
              kBannerLine + blank + "Scaning : netmail/1.MSG\nDebug : Scaning : netmail/1.MSG\n" +
                  blank + "Scaning : netmail/2.msg\nDebug : Scaning : netmail/2.msg\n" + blank +
                  "Scaning : netmail/3.msg\nDebug : Scaning : netmail/3.msg\n" +
                  "Error : Not a stored message (a directory): left alone\n\n");
    EXPECT_FALSE(node.exists("vorelin.bsy"));
}

TEST_F(VorelinnRun, QuietModeAndMaskOverride) {
    node.config.log_mask = 0x0001 | 0x0080;  // errors and debug
    node.write_config_files();
    node.write("netmail/1.msg", "");
    std::filesystem::create_directories(node.path() / "other" / "a.msg");  // no message
    const auto result = run({"/q", "/F", "netmail/*.none", "/f", "other/*.msg"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.console, kBannerLine + "\n");
    // The last /F wins; quiet mode logs no progress entries.
    EXPECT_EQ(
        node.log_lines(),
        std::vector<std::string>{"! other/a.msg Not a stored message (a directory): left alone"});
}

TEST_F(VorelinnRun, MaskWithoutDirectoryAndSingleScriptOption) {
    node.config.scan_mask = "*.msg";
    node.config.log_mask = 0x0002;  // warnings only: "Nothing to do" is written
    node.write_config_files();
    auto result = run({"/S", "/Q"});  // a value that looks like an option is a value
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.console, kBannerLine + "Warning : Nothing to do\n\n");

    node.config.log_mask = 0x0001;  // errors only: "Nothing to do" is not written
    node.write_config_files();
    std::filesystem::remove(node.path() / "vorelin.log");
    result = run();
    EXPECT_EQ(result.console, kBannerLine + "\n");
    EXPECT_FALSE(node.exists("vorelin.log"));
}

TEST_F(VorelinnRun, FatalEndsRemoveTheFlag) {
    node.config.log_file = "no/such/dir/vorelin.log";
    node.write_config_files();
    auto result = run({"/Q"});
    EXPECT_EQ(result.exit_code, 7);
    EXPECT_EQ(result.console,
              kBannerLine + "Fatal : Can't Open/Create Log File no/such/dir/vorelin.log\n");
    EXPECT_FALSE(node.exists("vorelin.bsy"));

    node.config.log_file = "vorelin.log";
    node.config.version = 7;
    node.write_config_files();
    result = run();
    EXPECT_EQ(result.exit_code, 4);
    // Nothing on the console, as ever; standard error says why.
    EXPECT_EQ(result.console, kBannerLine +
                                  "vorelinn: vorelin.cfg has format version 7; this tracker "
                                  "reads version 1 (exit code 4)\n");
    EXPECT_FALSE(node.exists("vorelin.bsy"));
}

// Why a run ended reaches standard error, for cron mail; a console whose
// errors go the same way does not get it twice.
TEST(VorelinnFatalEnd, TellsStandardErrorOnce) {
    struct Case {
        std::vector<std::string> args;
        bool one_stream;
        std::string console_tail;
        std::string errors;
    } cases[] = {
        {{"/Q"}, false, "", "vorelinn: Can't open script gone.scr (exit code 5)\n"},
        {{"/Q"}, true, "", "vorelinn: Can't open script gone.scr (exit code 5)\n"},
        {{},
         false,
         "Error : Can't open script gone.scr\n",
         "vorelinn: Can't open script gone.scr (exit code 5)\n"},
        {{}, true, "Error : Can't open script gone.scr\n", ""},
    };
    for (const Case& c : cases) {
        testsupport::NodeDir node;
        testsupport::ScopedChdir here{node.path()};
        node.scripts = {MaskEntry{"gone.scr"}};
        node.write_config_files();
        node.write("netmail/1.msg", testsupport::MessageBuilder().bytes());
        platform::StringConsole console;
        console.one_stream = c.one_stream;
        const platform::Env env{platform::posix_file_system(), platform::system_clock(),
                                platform::posix_program_starter(), console};
        EXPECT_EQ(run_vorelinn(env, c.args), 5);
        const std::string& text = console.text();
        EXPECT_EQ(text.substr(text.size() - c.console_tail.size()), c.console_tail);
        EXPECT_EQ(console.error_text(), c.errors);
        EXPECT_FALSE(node.exists("vorelin.bsy"));
    }
}

}  // namespace

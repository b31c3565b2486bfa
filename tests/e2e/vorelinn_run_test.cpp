// Start-up, command line, busy flag, scan loop and log of vorelinn, run as
// its own process in a node directory.
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/message_builder.h"
#include "testing/string_console.h"
#include "tests/support/held_flag.h"
#include "tests/support/node_dir.h"
#include "tests/support/run_program.h"
#include "tracker/run/command_line.h"
#include "tracker/run/vorelinn.h"

namespace {

// Console checks on the real process compare the full text, starting with this line. The banner
// comes out before usage text, argument errors and fatal ends, and /Q does not suppress it.
const std::string kBannerLine =
    "Vorelin 3.10.Beta1/Win32 - netmail tracker for FidoNet-technology networks\n";

// gtest builds a new fixture object for each TEST_F, so no test sees another's node directory. The
// program runs as a separate process and knows only what is on disk: after changing node.config or
// node.scripts a test must call write_config_files() before run(), and again after each later
// change.
struct VorelinnRun : ::testing::Test {
    testsupport::NodeDir node;

    // The console text returned here also holds what the program wrote to standard error, which is
    // why the "error in this run" summary appears in it. Tests that must tell the two streams
    // apart call run_program_errors_apart instead.
    testsupport::ProgramResult run(const std::vector<std::string>& args = {}) {
        return testsupport::run_program(testsupport::built_program("vorelinn"), args, node.path());
    }
};

TEST_F(VorelinnRun, UsageAndBadArgumentsLeaveTheFlagAlone) {
    // Arguments are taken from left to right and the first help request or bad argument ends the
    // run: /h before /bogus gives usage and code 0, /bogus before /H gives code 3. Options are
    // accepted in either letter case, and error texts repeat the argument as it was typed.
    struct Case {
        std::vector<std::string> args;
        int code;
        // Expected text after the banner. The last case is the boundary of the length check: 255
        // characters is one more than the 254 allowed, and the whole value is echoed back.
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
    // Checked once after the loop, because a log written by one of the ten runs would still be
    // there.
    EXPECT_FALSE(node.exists("vorelin.log"));
}

TEST_F(VorelinnRun, BusyRunEndsWithZeroAndKeepsTheFlag) {
    node.write_config_files();
    node.write("vorelin.bsy", "other run");
    // This has to be a named object: it lives to the end of the test, so the flag is held during
    // the whole run. An unnamed temporary would be destroyed at the end of this statement, before
    // run() starts.
    const testsupport::HeldFlag held(node.file("vorelin.bsy"));
    const auto result = run();
    // Finding another run at work is a normal end, not an error.
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.console, kBannerLine + "Vorelin is busy\n");
    // The unchanged content shows that the busy run neither emptied nor rewrote the other run's
    // flag file.
    EXPECT_EQ(node.read("vorelin.bsy"), "other run");
}

TEST_F(VorelinnRun, NothingToDoStillTakesAndDropsTheFlag) {
    node.write_config_files();
    const auto result = run();
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.console, kBannerLine + "Warning : Nothing to do\n\n");
    // A log line is mark, space, file name, space, text. This entry belongs to no message, so the
    // name is empty and two spaces follow the mark.
    EXPECT_EQ(node.log_lines(), std::vector<std::string>{"^  Nothing to do"});
    EXPECT_FALSE(node.exists("vorelin.bsy"));
}

TEST_F(VorelinnRun, ScansInSortedOrderAndLogsUnopenableMessages) {
    node.config.log_mask = 0x0001 | 0x0080;  // the empty messages' warnings are not the point
    node.write_config_files();
    // Message 2 is created before message 1, so creation order alone would not give the expected
    // order. The upper-case extension of the other file shows that matching ignores letter case.
    node.write("netmail/2.msg", std::string(190, '\0'));
    node.write("netmail/1.MSG", std::string(190, '\0'));
    // A directory whose name fits the scan mask: it is listed and announced like a message, then
    // reported as an error without ending the run.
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
    // Return to the line start, 79 spaces over the old progress text, and return again: this wipes
    // the line before each message is announced.
    const std::string blank = "\r" + std::string(79, ' ') + "\r";
    // Each "Scaning" text appears twice, once as the progress line and once as the debug entry
    // that log_mask lets through. The summary counts one error, the directory; the two empty
    // messages add none.
    EXPECT_EQ(result.console,
              kBannerLine + blank + "Scaning : netmail/1.MSG\nDebug : Scaning : netmail/1.MSG\n" +
                  blank + "Scaning : netmail/2.msg\nDebug : Scaning : netmail/2.msg\n" + blank +
                  "Scaning : netmail/3.msg\nDebug : Scaning : netmail/3.msg\n" +
                  "Error : Not a stored message (a directory): left alone\n\n" +
                  "vorelinn: 1 error in this run, see vorelin.log\n");
    EXPECT_FALSE(node.exists("vorelin.bsy"));
}

TEST_F(VorelinnRun, QuietModeAndMaskOverride) {
    node.config.log_mask = 0x0001 | 0x0080;  // errors and debug
    node.write_config_files();
    // This message lies where neither /F mask looks, so a log line about it would mean that the
    // command line had not replaced the configured scan mask.
    node.write("netmail/1.msg", "");
    std::filesystem::create_directories(node.path() / "other" / "a.msg");  // no message
    const auto result = run({"/q", "/F", "netmail/*.none", "/f", "other/*.msg"});
    EXPECT_EQ(result.exit_code, 0);
    // The error's own text is held back by /q, but the closing summary is still written.
    EXPECT_EQ(result.console, kBannerLine + "\nvorelinn: 1 error in this run, see vorelin.log\n");
    // The last /F wins; quiet mode logs no progress entries.
    EXPECT_EQ(
        node.log_lines(),
        std::vector<std::string>{"! other/a.msg Not a stored message (a directory): left alone"});
}

// Under cron with the output sent away, standard error is what the sysop
// is mailed: one line for a run that logged errors, nothing for a clean one.
TEST_F(VorelinnRun, ARunWithErrorsSaysSoOnStandardErrorAlsoWhenQuiet) {
    // 0xFFFF without 0x0080 is 0xFF7F: all log bits set except debug.
    node.config.log_mask = 0xFFFF & ~0x0080;
    node.scripts.push_back({"test.scr"});
    node.write_config_files();
    node.write("test.scr", "BOGUS\n");
    const auto bin = testsupport::built_program("vorelinn");
    // The bad script is already in place for this run, yet no error is counted, because there is
    // no message to run it on.
    const auto clean = testsupport::run_program_errors_apart(bin, {"/Q"}, node.path());
    EXPECT_EQ(clean.exit_code, 0);
    EXPECT_EQ(clean.console, kBannerLine + "\n");
    EXPECT_EQ(clean.errors, "") << "no mail, no error: nothing to mail";

    testkit::MessageBuilder m;
    m.from(5020, 100).to(5020, 100);
    node.write("netmail/1.msg", m.bytes());
    node.write("netmail/2.msg", m.bytes());
    // Both runs must count two errors, one for each message, so the quiet run has to leave both
    // messages in place for the second one.
    for (const bool quiet : {true, false}) {
        const auto result = testsupport::run_program_errors_apart(
            bin, quiet ? std::vector<std::string>{"/Q"} : std::vector<std::string>{}, node.path());
        EXPECT_EQ(result.exit_code, 0) << "the exit codes stay";
        EXPECT_EQ(result.errors, "vorelinn: 2 errors in this run, see vorelin.log\n") << quiet;
    }
}

// A folder the tosser wrote as another user: its originals could never be
// removed, so every run would hand the same mail on again. The run says so
// once and leaves every message alone.
TEST_F(VorelinnRun, AScanFolderWhoseOriginalsCannotBeRemovedHandsNothingOn) {
    // With debug and warnings masked out (0xFF7D), the log should hold just the one line about the
    // folder.
    node.config.log_mask = 0xFFFF & ~0x0080 & ~0x0002;
    node.scripts.push_back({"test.scr"});
    node.write_config_files();
    // Each command would leave a trace if the script ran: a log line, the file handed.flg, and a
    // missing message. The checks below look for all three.
    node.write("test.scr", "OUTLOG handed on\nSEMAPHORE handed.flg\nDELETE\n");
    testkit::MessageBuilder m;
    m.from(5020, 100).to(5020, 100);
    node.write("netmail/1.msg", m.bytes());
    node.write("netmail/2.msg", m.bytes());
    namespace fs = std::filesystem;
    // The run without privileges must still be able to create its log in the node directory.
    fs::permissions(node.path(), fs::perms::all);
    // The messages themselves are readable and writable for everybody, which leaves the folder's
    // mode as the sole obstacle.
    for (const char* name : {"netmail/1.msg", "netmail/2.msg"})
        fs::permissions(node.path() / name, fs::perms::owner_read | fs::perms::owner_write |
                                                fs::perms::group_read | fs::perms::group_write |
                                                fs::perms::others_read | fs::perms::others_write);
    // Creating or removing a file needs write permission on its directory, not on the file. Read
    // and execute alone let the run list the folder and open the messages but not delete them.
    fs::permissions(node.path() / "netmail", fs::perms::owner_read | fs::perms::owner_exec |
                                                 fs::perms::group_read | fs::perms::group_exec |
                                                 fs::perms::others_read | fs::perms::others_exec);
    // Root is not bound by permission bits, so a test started as root would see no refusal without
    // this.
    const auto result = testsupport::run_program_without_privileges(
        testsupport::built_program("vorelinn"), {"/Q"}, node.path());
    // Write permission is given back before the first ASSERT, which can leave the test early, so
    // that the folder can be cleaned up in that case too.
    fs::permissions(node.path() / "netmail", fs::perms::owner_all);
    EXPECT_EQ(result.exit_code, 0);
    const std::vector<std::string> log = node.log_lines();
    ASSERT_EQ(log.size(), 1u) << result.console;
    // rfind with start position 0 can match only at the beginning, so this is a prefix test. The
    // piece of the probe's name between "vorelin-" and "-probe.tmp" is left open, hence the second
    // check for the rest.
    EXPECT_EQ(log[0].rfind("!  Can't remove messages from netmail/, none of them is handed on: "
                           "cannot create netmail/vorelin-",
                           0),
              0u)
        << log[0];
    EXPECT_NE(log[0].find("-probe.tmp: Permission denied"), std::string::npos) << log[0];
    EXPECT_EQ(node.read("netmail/1.msg"), m.bytes());
    EXPECT_EQ(node.read("netmail/2.msg"), m.bytes());
    EXPECT_FALSE(node.exists("handed.flg")) << "no script ran";
    EXPECT_EQ(result.errors, "vorelinn: 1 error in this run, see vorelin.log\n");
}

// A message the tosser wrote as another user: the line says why it could
// not be opened.
TEST_F(VorelinnRun, AMessageThatCannotBeOpenedIsLoggedWithTheReason) {
    node.config.log_mask = 0x0001;
    node.write_config_files();
    testkit::MessageBuilder m;
    m.from(5020, 100).to(5020, 100);
    node.write("netmail/1.msg", m.bytes());
    namespace fs = std::filesystem;
    fs::permissions(node.path(), fs::perms::all);
    // Unlike in the test above, the folder is writable, so the run gets past its folder check and
    // reaches the message.
    fs::permissions(node.path() / "netmail", fs::perms::all);
    // Everybody may still read the message; only write permission is missing. The refusal expected
    // below therefore comes from opening it for writing.
    fs::permissions(node.path() / "netmail/1.msg",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto result = testsupport::run_program_without_privileges(
        testsupport::built_program("vorelinn"), {"/Q"}, node.path());
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(node.log_lines(), std::vector<std::string>{"! netmail/1.msg Can't open this "
                                                         "message: Permission denied"});
    EXPECT_EQ(result.errors, "vorelinn: 1 error in this run, see vorelin.log\n");
}

TEST_F(VorelinnRun, MaskWithoutDirectoryAndSingleScriptOption) {
    node.config.scan_mask = "*.msg";
    node.config.log_mask = 0x0002;  // warnings only: "Nothing to do" is written
    node.write_config_files();
    // /S takes "/Q" as its value, so quiet mode stays off. The warning on the console proves it,
    // since a quiet run would not show it.
    auto result = run({"/S", "/Q"});  // a value that looks like an option is a value
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.console, kBannerLine + "Warning : Nothing to do\n\n");

    node.config.log_mask = 0x0001;  // errors only: "Nothing to do" is not written
    node.write_config_files();
    // The first run wrote this log. It has to go, or the last check would find the old file.
    std::filesystem::remove(node.path() / "vorelin.log");
    result = run();
    // The log mask governs the console as well: the warning disappears from both.
    EXPECT_EQ(result.console, kBannerLine + "\n");
    EXPECT_FALSE(node.exists("vorelin.log"));
}

TEST_F(VorelinnRun, FatalEndsRemoveTheFlag) {
    node.config.log_file = "no/such/dir/vorelin.log";
    node.write_config_files();
    // A fatal end is shown on the console even with /Q.
    auto result = run({"/Q"});
    EXPECT_EQ(result.exit_code, 7);
    EXPECT_EQ(result.console,
              kBannerLine + "Fatal : Can't Open/Create Log File no/such/dir/vorelin.log\n");
    EXPECT_FALSE(node.exists("vorelin.bsy"));

    // The log path is made valid again so that the format version is the one thing wrong in the
    // second run.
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
        // True stands for a console whose output and standard error end up in the same place. Only
        // the case that is both not quiet and one_stream expects empty errors: there the console
        // has already shown the reason, while a quiet console has not.
        bool one_stream;
        std::string console_tail;
        std::string errors;
    } cases[] = {
        {{"/Q"},
         false,
         "",
         "vorelinn: Can't open script gone.scr: No such file or directory (exit code 5)\n"},
        {{"/Q"},
         true,
         "",
         "vorelinn: Can't open script gone.scr: No such file or directory (exit code 5)\n"},
        {{},
         false,
         "Error : Can't open script gone.scr: No such file or directory\n",
         "vorelinn: Can't open script gone.scr: No such file or directory (exit code 5)\n"},
        {{}, true, "Error : Can't open script gone.scr: No such file or directory\n", ""},
    };
    for (const Case& c : cases) {
        testsupport::NodeDir node;
        // run_vorelinn works in this process and finds its files through the current directory.
        // Declared after node, this object is destroyed first, before the node directory goes.
        testsupport::ScopedChdir here{node.path()};
        // The script is configured but never written, which leads to exit code 5.
        node.scripts = {MaskEntry{"gone.scr"}};
        node.write_config_files();
        // A message must be waiting, because a script is needed only once there is mail.
        node.write("netmail/1.msg", testkit::MessageBuilder().bytes());
        testkit::StringConsole console;
        console.one_stream = c.one_stream;
        // File system, clock and program starter are the real ones; the console alone is replaced,
        // so that its two texts can be read and one_stream chosen.
        const platform::Env env{platform::posix_file_system(), platform::system_clock(),
                                platform::posix_program_starter(), console};
        EXPECT_EQ(run_vorelinn(env, c.args), 5);
        const std::string& text = console.text();
        // Only the end is compared, because the banner and progress text come before it. An empty
        // tail sets no condition on the console.
        EXPECT_EQ(text.substr(text.size() - c.console_tail.size()), c.console_tail);
        EXPECT_EQ(console.error_text(), c.errors);
        EXPECT_FALSE(node.exists("vorelin.bsy"));
    }
}

}  // namespace

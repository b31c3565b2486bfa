/*
 * Checks how command lines are split into arguments, how one argument is quoted to survive that
 * split, and how a program is run from a ready argument list. Quoting is tested through the
 * splitter, so the two must agree on their rules. The last test runs a real script in a temporary
 * folder.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "tests/support/temp_dir.h"

namespace platform {
namespace {

TEST(SplitCommandLine, BlanksQuotesAndBackslashes) {
    using V = std::vector<std::string>;
    // Backslashes count as escapes only before a quote: \" gives a plain quote, \\" gives one
    // backslash and opens a quoted part, and the single ones in C:\OUT\A.ZIP stay as they are.
    struct Case {
        const char* line;
        V args;
    } cases[] = {
        {"prog a  b", V{"prog", "a", "b"}},
        {"prog \"a b\" c", V{"prog", "a b", "c"}},
        {"prog a\\\"b", V{"prog", "a\"b"}},
        {"prog a\\\\\"b c\"", V{"prog", "a\\b c"}},
        {"prog C:\\OUT\\A.ZIP", V{"prog", "C:\\OUT\\A.ZIP"}},
        {"prog \"\"", V{"prog", ""}},
        {"prog ", V{"prog"}},
        {"", V{}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(split_command_line(c.line), c.args) << c.line;
}

TEST(QuoteArgument, SplitsBackWhole) {
    // Hard cases for quoting: an empty argument, a quote that tries to end the argument and add an
    // option, and a trailing backslash that could swallow the closing quote.
    const char* arguments[] = {"plain",     "",       "a b",  "hi\" --config=/x/evil.conf \"y",
                               "C:\\OUT\\", "a\\\"b", "\\\\", "tab\there"};
    for (const char* argument : arguments) {
        const std::string line = "prog " + quote_argument(argument);
        EXPECT_EQ(split_command_line(line), (std::vector<std::string>{"prog", argument})) << line;
    }
    EXPECT_EQ(quote_argument("plain"), "plain");
}

TEST(ProgramStarter, RunsWithoutShellAndReportsStartFailures) {
    testsupport::TempDir dir;
    const std::string out = dir.file("out");
    // The script writes each of its arguments followed by '|' into the file named by the first, so
    // the result shows where every argument began and ended.
    dir.write("echo.sh", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$1\"\nexit 3\n");
    std::filesystem::permissions(dir.path() / "echo.sh", std::filesystem::perms::owner_all);

    ProgramStarter& starter = posix_program_starter();
    const std::string prog = dir.file("echo.sh");
    ProgramRun run = starter.run_and_wait(prog, {prog, out, "a b", "$HOME;x"});
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_EQ(dir.read("out"), out + "|a b|$HOME;x|") << "no shell expands or splits the arguments";

    run = starter.run_and_wait("sh",
                               {"sh", "-c", "true"});  // a bare name is never searched along PATH
    EXPECT_FALSE(run.started);
    EXPECT_EQ(run.error_number, ENOENT);
}

}  // namespace
}  // namespace platform

/*
 * Checks that a dry run tells a command line that splits back into the same arguments, counts as a
 * success and leaves the disk untouched.
 */
#include "platform/dry_run_program_starter.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace platform {
namespace {

TEST(DryRunProgramStarter, TellsTheProgramAndStartsNothing) {
    testsupport::TempDir dir;
    std::vector<std::string> told;
    DryRunProgramStarter starter([&told](const std::string& line) { told.push_back(line); });
    const std::string made = dir.file("made by touch");
    // The path holds spaces and so must be quoted, while -c stays bare. The leading "touch" is not
    // shown, since the program's path takes its place.
    const ProgramRun run = starter.run_and_wait("/bin/touch", {"touch", made, "-c"});
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_FALSE(dir.exists("made by touch"));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "would run /bin/touch \"" + made + "\" -c");
    // The arguments as shown split back into what the program would get.
    EXPECT_EQ(split_command_line(told[0].substr(std::string("would run ").size())),
              (std::vector<std::string>{"/bin/touch", made, "-c"}));
}

}  // namespace
}  // namespace platform

/*
 * Checks that run_modes finds /N and /T in either case of letter, and skips words that are values
 * of another option.
 */
#include "tracker/run/command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(RunModes, AreTakenFromOptionsNeverFromTheirValues) {
    struct Case {
        std::vector<std::string> args;
        bool dry_run;
        bool trace;
    } cases[] = {
        {{}, false, false},
        {{"/N"}, true, false},
        {{"/t", "/n"}, true, true},
        {{"/Q", "/T"}, false, true},
        {{"/S", "/N"}, false, false},        // a script named /N
        {{"/U", "/T", "/N"}, false, false},  // two folders
        {{"/F", "*.msg", "/T"}, false, true},
        {{"/F"}, false, false},  // refused later, by the first pass
    };
    // For /U /T /N the index moves from 0 past both values, so neither mode is set.
    for (const Case& c : cases) {
        const RunModes modes = run_modes(c.args);
        EXPECT_EQ(modes.dry_run, c.dry_run) << ::testing::PrintToString(c.args);
        EXPECT_EQ(modes.trace, c.trace) << ::testing::PrintToString(c.args);
    }
}

}  // namespace

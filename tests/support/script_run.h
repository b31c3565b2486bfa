// One quiet run of the built vorelinn over a node directory whose script
// list names test.scr, with `script` as that file: the log it wrote.
#ifndef VORELIN_TESTS_SUPPORT_SCRIPT_RUN_H
#define VORELIN_TESTS_SUPPORT_SCRIPT_RUN_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/node_dir.h"
#include "tests/support/run_program.h"

namespace testsupport {

// Writes the node's configuration files and test.scr, runs vorelinn /Q, and
// removes the log afterwards so that the next run starts with an empty one.
// A run given a limit that it outlasts is killed and fails the test.
inline std::vector<std::string> run_test_script(NodeDir& node, const std::string& script,
                                                std::chrono::seconds limit = kNoLimit) {
    node.write_config_files();
    node.write("test.scr", script);
    const auto result = run_program(built_program("vorelinn"), {"/Q"}, node.path(), limit);
    EXPECT_FALSE(result.timed_out) << "vorelinn still ran after " << limit.count() << " s";
    EXPECT_EQ(result.exit_code, 0) << result.console;
    if (!node.exists(node.config.log_file))
        return {};
    const std::vector<std::string> lines = node.log_lines();
    std::filesystem::remove(node.file(node.config.log_file));
    return lines;
}

}  // namespace testsupport

#endif

#include "tracker/state/stale_temporaries.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "platform/process_identity.h"
#include "testing/fault_file_system.h"
#include "tests/support/tracker_fixture.h"

namespace {

// The id of a process that has ended and been reaped.
long ended_process_id() {
    // The child leaves by _exit, which skips the exit handlers and output buffers it inherited
    // from the test program. Waiting for it is needed because an ended process keeps its id until
    // it is reaped.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

std::string temporary_of(long process_id, const std::string& tag) {
    return "vorelin-" + std::to_string(process_id) + "-" + tag + ".tmp";
}

struct StaleTemporariesTest : ::testing::Test, testkit::TrackerFixture {};

// Only a regular file of the tracker's naming whose process has ended goes;
// the temporaries of running processes (this one, its parent) and every
// other name stay.
TEST_F(StaleTemporariesTest, RemovesOnlyTheTemporariesOfEndedProcesses) {
    const long ended = ended_process_id();
    ASSERT_FALSE(platform::process_exists(ended));
    const std::string stale = temporary_of(ended, "3");
    const std::string stale_packet = temporary_of(ended, "00ea0038.out");
    const std::string own = temporary_of(platform::current_process_id(), "0");
    const std::string parent = temporary_of(getppid(), "1");
    const std::string folder_like = temporary_of(ended, "dir");
    for (const std::string& name :
         {stale, stale_packet, own, parent, std::string("vorelin.tmp"), std::string("1.msg"),
          std::string("vorelin-" + std::to_string(ended) + ".tmp"),
          std::string("vorelin-" + std::to_string(ended) + "-2.tmp.bak")})
        node.write("out/" + name, "x");
    node.fs.add_directory("out/" + folder_like);

    sweep_stale_temporaries(tracker.env.fs, tracker.log, tracker.swept_folders, "out");

    EXPECT_FALSE(node.exists("out/" + stale));
    EXPECT_FALSE(node.exists("out/" + stale_packet));
    for (const std::string& kept :
         {own, parent, folder_like, std::string("vorelin.tmp"), std::string("1.msg")})
        EXPECT_TRUE(node.exists("out/" + kept)) << kept;
    EXPECT_EQ(node.names_in("out").size(), 7u);
    const std::vector<std::string> log = node.log_lines();
    ASSERT_EQ(log.size(), 2u);
    for (const std::string& name : {stale, stale_packet})
        EXPECT_NE(
            std::find(log.begin(), log.end(), "^  Removed out/" + name + ", left by a stopped run"),
            log.end())
            << name;
}

// A folder is looked at once per run: a temporary that appears later
// belongs to a process that was running when the run looked.
TEST_F(StaleTemporariesTest, SweepsEachFolderOncePerRun) {
    const long ended = ended_process_id();
    node.fs.add_directory("out");
    sweep_stale_temporaries(tracker.env.fs, tracker.log, tracker.swept_folders, "");
    sweep_stale_temporaries(tracker.env.fs, tracker.log, tracker.swept_folders, "out");
    node.write(temporary_of(ended, "a"), "x");
    node.write("out/" + temporary_of(ended, "b"), "x");
    sweep_stale_temporaries(tracker.env.fs, tracker.log, tracker.swept_folders, ".");
    sweep_stale_temporaries(tracker.env.fs, tracker.log, tracker.swept_folders, "out");
    EXPECT_TRUE(node.exists(temporary_of(ended, "a")));
    EXPECT_TRUE(node.exists("out/" + temporary_of(ended, "b")));
}

}  // namespace

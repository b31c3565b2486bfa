/*
 * Checks append_whole in a memory folder reached through a file system that can be told to fail,
 * so that the tests see both the status returned and what is left in the folder.
 */
#include "tracker/delivery/whole_file.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/regular_file.h"
#include "testing/fault_file_system.h"
#include "testing/memory_folder.h"

namespace {

struct AppendWholeTest : ::testing::Test {
    testkit::MemoryFolder node;
    // Built on node.fs, so node must stay declared before it: members are set up in the order they
    // stand.
    testkit::FaultFileSystem fs{node.fs};
};

TEST_F(AppendWholeTest, AppendsToAnExistingFileOrMakesIt) {
    EXPECT_TRUE(append_whole(fs, "a.flo", "one\r\n").ok());
    EXPECT_TRUE(append_whole(fs, "a.flo", "two\r\n").ok());
    EXPECT_EQ(node.read("a.flo"), "one\r\ntwo\r\n");
}

// The reason is the failed write's, not that of the cut that follows it.
TEST_F(AppendWholeTest, AFailedWriteIsCutBackAndCarriesItsOwnReason) {
    node.write("a.flo", "one\r\n");
    fs.fail_nth(testkit::FsOp::write, 1, ENOSPC);
    // The cut fails as well, with another error: a status taken after it would carry EIO instead
    // of ENOSPC.
    fs.fail_nth(testkit::FsOp::truncate, 1, EIO);
    const platform::FileStatus status = append_whole(fs, "a.flo", "two\r\n");
    EXPECT_EQ(status.operation, "write");
    EXPECT_EQ(status.path, "a.flo");
    EXPECT_EQ(status.error, ENOSPC);
    EXPECT_EQ(node.read("a.flo"), "one\r\n");
}

TEST_F(AppendWholeTest, AFileMadeForALineThatFailedGoesAgain) {
    // Three bytes are left for a line of ten, so the write can't go through whole.
    fs.set_space_left(3);
    const platform::FileStatus status = append_whole(fs, "a.req", "file.zip\r\n");
    EXPECT_EQ(status.operation, "write");
    EXPECT_EQ(status.error, ENOSPC);
    EXPECT_FALSE(node.exists("a.req"));
}

TEST_F(AppendWholeTest, AnOpenThatFailsSaysSo) {
    fs.fail_nth(testkit::FsOp::open, 1, EACCES);
    const platform::FileStatus status = append_whole(fs, "a.flo", "one\r\n");
    EXPECT_EQ(status.operation, "open");
    EXPECT_EQ(status.error, EACCES);
    EXPECT_EQ(platform::refusal_or_reason(fs, status), ": Permission denied");
    EXPECT_FALSE(node.exists("a.flo"));
}

}  // namespace

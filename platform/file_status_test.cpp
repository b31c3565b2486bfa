/*
 * Checks that read_file() returns a long file whole and names the step that failed, using a memory
 * folder behind a file system with made-up faults.
 */
#include "platform/file_status.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "testing/fault_file_system.h"
#include "testing/memory_folder.h"

namespace platform {
namespace {

using testkit::FaultFileSystem;
using testkit::FsOp;

struct ReadFileTest : ::testing::Test {
    testkit::MemoryFolder dir;
    FaultFileSystem fs{dir.fs};
    // Not empty, so the first test also shows that old contents are replaced.
    std::string bytes = "left over";
};

TEST_F(ReadFileTest, ReadsTheWholeFile) {
    // Longer than the 65536-byte buffer of read_file(), so one read can't fetch it all.
    dir.write("a.msk", std::string(70000, 'x'));
    EXPECT_TRUE(read_file(fs, dir.file("a.msk"), bytes).ok());
    EXPECT_EQ(bytes, std::string(70000, 'x'));
}

// Each failure names its own step and the reason of that step.
TEST_F(ReadFileTest, AFailureCarriesItsStepAndReason) {
    const FileStatus missing = read_file(fs, dir.file("none.dmn"), bytes);
    EXPECT_EQ(missing.operation, "open");
    EXPECT_EQ(missing.error, ENOENT);

    dir.write("a.dmn", "domains");
    fs.fail_nth(FsOp::read, 1, EIO);
    // The status must keep the read's EIO, whatever a close would answer.
    fs.fail_nth(FsOp::close, 1, EBADF);
    const FileStatus unread = read_file(fs, dir.file("a.dmn"), bytes);
    EXPECT_EQ(unread.operation, "read");
    EXPECT_EQ(unread.path, dir.file("a.dmn"));
    EXPECT_EQ(unread.error, EIO);
}

}  // namespace
}  // namespace platform

#include "platform/fault_file_system.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace platform {
namespace {

TEST(FaultFileSystem, FailsTheNthCallOfAnOperation) {
    testsupport::TempDir dir;
    FaultFileSystem fs(posix_file_system());
    fs.fail_nth(FsOp::write, 2);

    auto file = fs.open(dir.file("a"), OpenMode::create_truncate);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->write("one", 3));
    EXPECT_FALSE(file->write("two", 3));
    EXPECT_TRUE(file->write("three", 5));
    EXPECT_TRUE(file->close());
    EXPECT_EQ(dir.read("a"), "onethree");
    EXPECT_EQ(fs.calls(FsOp::write), 3);

    fs.fail_nth(FsOp::open, 1);
    EXPECT_FALSE(fs.open(dir.file("a"), OpenMode::read));
    EXPECT_TRUE(fs.open(dir.file("a"), OpenMode::read));
}

TEST(FaultFileSystem, FullDiskWritesOnlyWhatFits) {
    testsupport::TempDir dir;
    FaultFileSystem fs(posix_file_system());
    fs.set_space_left(5);
    auto file = fs.open(dir.file("a"), OpenMode::create_truncate);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->write("abc", 3));
    EXPECT_FALSE(file->write("defg", 4));
    EXPECT_FALSE(file->write("h", 1));
    file->close();
    EXPECT_EQ(dir.read("a"), "abcde");
    EXPECT_FALSE(write_whole_file(fs, dir.file("b"), "x"));
}

TEST(FaultFileSystem, FaultsCanBeLimitedToSomePaths) {
    testsupport::TempDir dir;
    FaultFileSystem fs(posix_file_system());
    fs.only_paths_containing(".pkt");
    fs.fail_nth(FsOp::close, 1);
    EXPECT_TRUE(write_whole_file(fs, dir.file("a.msg"), "x"));
    EXPECT_FALSE(write_whole_file(fs, dir.file("a.pkt"), "x"));
    fs.fail_nth(FsOp::remove, 1);
    EXPECT_TRUE(fs.remove(dir.file("a.msg")));
    EXPECT_FALSE(fs.remove(dir.file("a.pkt")));
    EXPECT_TRUE(dir.exists("a.pkt"));
}

}  // namespace
}  // namespace platform

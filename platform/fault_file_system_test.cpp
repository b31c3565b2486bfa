/*
 * Checks a file system that makes chosen calls fail and passes the rest to a real temporary
 * folder. Each test sets a fault by call number, byte budget or path text, then looks at the
 * answers, the error number and what is left on the disk. A call number counts from the moment it
 * is set, so the place of fail_nth() among the steps matters.
 */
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
    // The failed second write put nothing down, and the third went through as usual.
    EXPECT_EQ(dir.read("a"), "onethree");
    EXPECT_EQ(fs.calls(FsOp::write), 3);

    // An open was already made above, yet 1 means the next one. The fault strikes once, so the
    // open after it works.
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
    // After "abc" 2 of the 5 bytes are left: "de" reaches the disk, and the write as a whole still
    // fails.
    EXPECT_FALSE(file->write("defg", 4));
    EXPECT_FALSE(file->write("h", 1));
    file->close();
    EXPECT_EQ(dir.read("a"), "abcde");
    // The budget belongs to the file system, not to one file, so a second file finds no space
    // either.
    EXPECT_FALSE(write_whole_file(fs, dir.file("b"), "x"));
}

TEST(FaultFileSystem, FaultsCanBeLimitedToSomePaths) {
    testsupport::TempDir dir;
    FaultFileSystem fs(posix_file_system());
    fs.only_paths_containing(".pkt");
    fs.fail_nth(FsOp::close, 1);
    // This path lacks ".pkt", so its close neither fails nor uses up the count; the first close
    // that counts is the one of a.pkt.
    EXPECT_TRUE(write_whole_file(fs, dir.file("a.msg"), "x"));
    EXPECT_FALSE(write_whole_file(fs, dir.file("a.pkt"), "x"));
    fs.fail_nth(FsOp::remove, 1);
    EXPECT_TRUE(fs.remove(dir.file("a.msg")));
    EXPECT_FALSE(fs.remove(dir.file("a.pkt")));
    EXPECT_TRUE(dir.exists("a.pkt"));
}

TEST(FaultFileSystem, FailuresCarryTheErrorNumberOfTheirCause) {
    testsupport::TempDir dir;
    dir.write("a", "abc");
    FaultFileSystem fs(posix_file_system());

    EXPECT_FALSE(fs.open(dir.file("missing"), OpenMode::read));
    EXPECT_EQ(fs.last_error(), ENOENT) << "from the system underneath";
    EXPECT_FALSE(fs.link(dir.file("a"), dir.file("a")));
    EXPECT_EQ(fs.last_error(), EEXIST);

    fs.fail_nth(FsOp::rename, 1);
    EXPECT_FALSE(fs.rename(dir.file("a"), dir.file("b")));
    EXPECT_EQ(fs.last_error(), EIO) << "a made-up failure";
    // The third argument picks the error number; without it, as above, the failure gives EIO.
    fs.fail_nth(FsOp::link, 1, EEXIST);
    EXPECT_FALSE(fs.link(dir.file("a"), dir.file("c")));
    EXPECT_EQ(fs.last_error(), EEXIST);

    fs.set_space_left(1);
    auto file = fs.open(dir.file("d"), OpenMode::create_truncate);
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->write("xy", 2));
    EXPECT_EQ(fs.last_error(), ENOSPC);
    // The made-up failures never reached the disk: `a` keeps its name, and neither `b` nor `c` was
    // made.
    EXPECT_TRUE(dir.exists("a"));
    EXPECT_FALSE(dir.exists("b"));
    EXPECT_FALSE(dir.exists("c"));
}

TEST(FaultFileSystem, TruncatesAndCanFailToTruncate) {
    testsupport::TempDir dir;
    dir.write("a", "abcdef");
    FaultFileSystem fs(posix_file_system());
    auto file = fs.open(dir.file("a"), OpenMode::read_write);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->truncate(4));
    EXPECT_EQ(file->size(), 4u);
    fs.fail_nth(FsOp::truncate, 1, ENOSPC);
    EXPECT_FALSE(file->truncate(1));
    EXPECT_EQ(fs.last_error(), ENOSPC);
    EXPECT_TRUE(file->close());
    // The failed truncate left the 4 bytes of the one before it.
    EXPECT_EQ(dir.read("a"), "abcd");

    auto reader = posix_file_system().open(dir.file("a"), OpenMode::read);
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->truncate(0));
    EXPECT_EQ(posix_file_system().last_error(), EINVAL) << "not open for writing";
}

}  // namespace
}  // namespace platform

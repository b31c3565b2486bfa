/*
 * Checks the fault-making file system over a folder held by MemoryFolder. The tests arm a fault,
 * work through `fs`, and then mostly look at `dir`, which lies below the faults and shows what
 * really got through. They cover single failing calls, the full disk, the path filter, clearing,
 * error numbers, the stop and the loss of power. Each test builds its own folder and
 * FaultFileSystem, so no count or armed fault carries over.
 */
#include "testing/fault_file_system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <vector>

#include "testing/memory_folder.h"

namespace platform {
namespace {

using testkit::FaultFileSystem;
using testkit::FsOp;

// Only the second write is lost, so "one" and "three" end up side by side; the failed call is
// counted like the others, which makes 3.
TEST(FaultFileSystem, FailsTheNthCallOfAnOperation) {
    testkit::MemoryFolder dir;
    FaultFileSystem fs(dir.file_system());
    fs.fail_nth(FsOp::write, 2);

    auto file = fs.open(dir.file("a"), OpenMode::create_truncate);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->write("one", 3));
    EXPECT_FALSE(file->write("two", 3));
    EXPECT_TRUE(file->write("three", 5));
    EXPECT_TRUE(file->close());
    EXPECT_EQ(dir.read("a"), "onethree");
    EXPECT_EQ(fs.calls(FsOp::write), 3);

    // One open has already been made, so this arms the second. The third passes again because a
    // fault strikes once.
    fs.fail_nth(FsOp::open, 1);
    EXPECT_FALSE(fs.open(dir.file("a"), OpenMode::read));
    EXPECT_TRUE(fs.open(dir.file("a"), OpenMode::read));
}

TEST(FaultFileSystem, FullDiskWritesOnlyWhatFits) {
    testkit::MemoryFolder dir;
    FaultFileSystem fs(dir.file_system());
    // Of the 5 bytes, "abc" takes 3, "defg" gets only "de" through and fails, and "h" finds
    // nothing left.
    fs.set_space_left(5);
    auto file = fs.open(dir.file("a"), OpenMode::create_truncate);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->write("abc", 3));
    EXPECT_FALSE(file->write("defg", 4));
    EXPECT_FALSE(file->write("h", 1));
    file->close();
    EXPECT_EQ(dir.read("a"), "abcde");
    // The budget belongs to the file system and not to one file, so a new file finds the disk full
    // as well.
    EXPECT_FALSE(write_whole_file(fs, dir.file("b"), "x"));
}

TEST(FaultFileSystem, FaultsCanBeLimitedToSomePaths) {
    testkit::MemoryFolder dir;
    FaultFileSystem fs(dir.file_system());
    fs.only_paths_containing(".pkt");
    fs.fail_nth(FsOp::close, 1);
    // Closing a.msg does not match the filter and is not counted, so the armed first close is
    // still waiting for a.pkt.
    EXPECT_TRUE(write_whole_file(fs, dir.file("a.msg"), "x"));
    EXPECT_FALSE(write_whole_file(fs, dir.file("a.pkt"), "x"));
    fs.fail_nth(FsOp::remove, 1);
    EXPECT_TRUE(fs.remove(dir.file("a.msg")));
    EXPECT_FALSE(fs.remove(dir.file("a.pkt")));
    // The failed removal was stopped before it reached the folder.
    EXPECT_TRUE(dir.exists("a.pkt"));
}

TEST(FaultFileSystem, ClearedFaultsStrikeNoMoreAndTheCountsStay) {
    testkit::MemoryFolder dir;
    FaultFileSystem fs(dir.file_system());
    fs.fail_nth(FsOp::open, 1);
    EXPECT_FALSE(write_whole_file(fs, "a", "x"));
    // These five settings would each spoil or divert the write below if clear_faults() left them
    // in place.
    fs.only_paths_containing("a");
    fs.fail_nth(FsOp::write, 1);
    fs.fail_nth(FsOp::close, 1);
    fs.set_space_left(0);
    fs.deny_writing("a");
    fs.clear_faults();
    EXPECT_TRUE(write_whole_file(fs, "a", "abc"));
    EXPECT_EQ(dir.read("a"), "abc");
    // One open before the clearing and one after it: the count was not reset.
    EXPECT_EQ(fs.calls(FsOp::open), 2);
    fs.fail_nth(FsOp::remove, 1);
    // "b" was never created, so EIO shows that the fault answers before the base is asked. It also
    // shows that the filter "a" is gone, since "b" would not match it.
    EXPECT_EQ(fs.remove("b").error(), EIO) << "faults armed after the clearing strike";
}

// Each call answers its own injected error, whatever failed before it: the
// reason travels with the answer, and no later call can change it.
TEST(FaultFileSystem, EachOperationAnswersTheErrorInjectedIntoIt) {
    testkit::MemoryFolder dir;
    dir.write("a", "abc");
    dir.write("sub/b", "b");
    FaultFileSystem fs(dir.file_system());
    // Opened for reading and writing so that one handle serves the read, write, truncate and flush
    // cases without emptying the file.
    auto file = fs.open(dir.file("a"), OpenMode::read_write);
    ASSERT_TRUE(file);
    char byte = 0;
    struct Case {
        FsOp op;
        int error;
        std::function<Status()> call;
    } cases[] = {
        {FsOp::open, ENFILE, [&] { return fs.open(dir.file("a"), OpenMode::read).status(); }},
        {FsOp::read, EIO, [&] { return file->read(&byte, 1).status(); }},
        {FsOp::write, ENOSPC, [&] { return file->write("x", 1); }},
        {FsOp::truncate, EFBIG, [&] { return file->truncate(1); }},
        {FsOp::flush, EDQUOT, [&] { return file->flush(); }},
        {FsOp::link, EMLINK, [&] { return fs.link(dir.file("a"), dir.file("c")); }},
        {FsOp::rename, EXDEV, [&] { return fs.rename(dir.file("a"), dir.file("c")); }},
        {FsOp::remove, EBUSY, [&] { return fs.remove(dir.file("a")); }},
        {FsOp::make_directory, EROFS, [&] { return fs.make_directory(dir.file("d")); }},
        {FsOp::stat, EACCES, [&] { return fs.stat(dir.file("a")).status(); }},
        {FsOp::list, ENOTDIR, [&] { return fs.list_directory(dir.file("sub")).status(); }},
        {FsOp::sync, EIO, [&] { return fs.sync_file_system(dir.file("a")); }},
    };
    // The answers are gathered first and compared only after the last call, so an error kept in a
    // shared place would show up as a wrong number here.
    std::vector<Status> answers;
    for (const Case& c : cases) {
        fs.fail_nth(c.op, 1, c.error);
        answers.push_back(c.call());
    }
    for (size_t i = 0; i < answers.size(); ++i)
        EXPECT_EQ(answers[i].error(), cases[i].error) << static_cast<int>(cases[i].op);
    EXPECT_EQ(dir.read("a"), "abc") << "nothing that failed reached the disk";

    // Close comes last and apart from the table because the cases above still need the open file.
    // The second close succeeds since the first one, though it reported EINTR, did close the file.
    fs.fail_nth(FsOp::close, 1, EINTR);
    EXPECT_EQ(file->close().error(), EINTR);
    EXPECT_TRUE(file->close()) << "closed underneath all the same";
}

TEST(FaultFileSystem, FailuresCarryTheErrorNumberOfTheirCause) {
    testkit::MemoryFolder dir;
    dir.write("a", "abc");
    FaultFileSystem fs(dir.file_system());

    EXPECT_EQ(fs.open(dir.file("missing"), OpenMode::read).status().error(), ENOENT)
        << "from the system underneath";
    // The target exists, so this EEXIST comes from the folder itself; the one injected below is
    // for a name that is free.
    EXPECT_EQ(fs.link(dir.file("a"), dir.file("a")).error(), EEXIST);

    fs.fail_nth(FsOp::rename, 1);
    EXPECT_EQ(fs.rename(dir.file("a"), dir.file("b")).error(), EIO) << "a made-up failure";
    fs.fail_nth(FsOp::link, 1, EEXIST);
    EXPECT_EQ(fs.link(dir.file("a"), dir.file("c")).error(), EEXIST);

    // One byte fits and the second does not, so the write fails with ENOSPC, not with the default
    // EIO.
    fs.set_space_left(1);
    auto file = fs.open(dir.file("d"), OpenMode::create_truncate);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->write("xy", 2).error(), ENOSPC);
    EXPECT_TRUE(dir.exists("a"));
    EXPECT_FALSE(dir.exists("b"));
    EXPECT_FALSE(dir.exists("c"));
}

// The first truncation passes through and leaves 4 bytes; the second fails before reaching the
// base, so those 4 bytes stay.
TEST(FaultFileSystem, TruncatesAndCanFailToTruncate) {
    testkit::MemoryFolder dir;
    dir.write("a", "abcdef");
    FaultFileSystem fs(dir.file_system());
    auto file = fs.open(dir.file("a"), OpenMode::read_write);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->truncate(4));
    EXPECT_EQ(file->size(), 4u);
    fs.fail_nth(FsOp::truncate, 1, ENOSPC);
    EXPECT_EQ(file->truncate(1).error(), ENOSPC);
    EXPECT_TRUE(file->close());
    EXPECT_EQ(dir.read("a"), "abcd");
}

// Changes: open to create (1), write (2), flush (3), close (none), rename
// (4), rename (5).
TEST(FaultFileSystem, AStoppedProcessChangesNothingFromItsStopOn) {
    // Holds the number of the refused change and what the three files contain afterwards.
    struct Case {
        int stop_at;
        std::string a, b, c;  // "-" for a missing file
    };
    // With a stop at 2 the open has created b but the write is refused, so b is empty. With a stop
    // at 3 the bytes are in b and only the flush is refused. The sequence makes five changes, so a
    // stop at 6 is never reached and the new text arrives in a.
    const Case cases[] = {
        {1, "old", "-", "-"},   {2, "old", "", "-"},    {3, "old", "new", "-"},
        {4, "old", "new", "-"}, {5, "old", "-", "new"}, {6, "new", "-", "-"},
    };
    for (const Case& c : cases) {
        testkit::MemoryFolder dir;
        dir.write("a", "old");
        FaultFileSystem fs(dir.file_system());
        fs.stop_at_change(c.stop_at);
        auto file = fs.open(dir.file("b"), OpenMode::create_truncate);
        // The chain ends at the first failure, so a failed open is never followed by a use of the
        // missing file.
        bool all_done = file && file->write("new", 3) && file->flush() && file->close();
        // The rename stands before all_done so that it is tried even after a failure; a stopped
        // file system has to refuse it by itself.
        all_done = fs.rename(dir.file("b"), dir.file("c")) && all_done;
        all_done = fs.rename(dir.file("c"), dir.file("a")) && all_done;
        EXPECT_EQ(all_done, c.stop_at == 6) << c.stop_at;
        EXPECT_EQ(fs.stopped(), c.stop_at <= 5) << c.stop_at;
        EXPECT_EQ(dir.exists("a") ? dir.read("a") : "-", c.a) << c.stop_at;
        EXPECT_EQ(dir.exists("b") ? dir.read("b") : "-", c.b) << c.stop_at;
        EXPECT_EQ(dir.exists("c") ? dir.read("c") : "-", c.c) << c.stop_at;
        if (fs.stopped()) {
            // Neither stat nor an open for reading is a change, yet both are refused.
            EXPECT_FALSE(fs.stat(dir.file("a"))) << "nothing works once stopped";
            EXPECT_EQ(fs.open(dir.file("a"), OpenMode::read).status().error(), EIO);
        }
    }
}

TEST(FaultFileSystem, APowerLossKeepsOnlyWhatWasDurable) {
    testkit::MemoryFolder dir;
    dir.write("kept", "before");
    dir.write("grown", "before");
    dir.write("removed", "before");
    FaultFileSystem fs(dir.file_system());
    // Takes the first snapshot, holding the three files above. The sync below replaces it with one
    // that holds "synced" too.
    fs.track_durability("");
    EXPECT_TRUE(write_whole_file(fs, dir.file("synced"), "synced"));
    EXPECT_TRUE(fs.sync_file_system("."));

    // These writes are followed by neither a flush nor a sync, so the record keeps the older
    // bytes, and has no entry for "new".
    EXPECT_TRUE(write_whole_file(fs, dir.file("grown"), "after"));
    EXPECT_TRUE(write_whole_file(fs, dir.file("synced"), "after"));
    EXPECT_TRUE(write_whole_file(fs, dir.file("new"), "never synced"));
    EXPECT_TRUE(fs.remove(dir.file("removed")));
    // A flush alone makes this file durable, with no sync after it.
    auto flushed = fs.open(dir.file("flushed"), OpenMode::create_truncate);
    ASSERT_TRUE(flushed);
    EXPECT_TRUE(flushed->write("flushed", 7) && flushed->flush() && flushed->close());
    fs.lose_what_is_not_durable();

    EXPECT_EQ(dir.read("kept"), "before");
    // "grown" and "synced" differ from their recorded bytes and are written back, while "new" has
    // no record and is removed.
    EXPECT_EQ(dir.read("grown"), "before");
    EXPECT_EQ(dir.read("synced"), "synced");
    EXPECT_FALSE(dir.exists("new"));
    EXPECT_FALSE(dir.exists("removed")) << "a removal may reach the disk before new data";
    EXPECT_EQ(dir.read("flushed"), "flushed");
}

}  // namespace
}  // namespace platform

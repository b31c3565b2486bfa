/*
 * Checks staged files against an in-memory folder, with a wrapper around its file system that
 * counts calls and makes chosen ones fail. Most tests run a whole publish or replacement and then
 * compare three things: the returned status, the bytes under the final name and the full listing
 * of the folder. The listing is what shows a temporary left behind.
 */
#include "platform/staged_file.h"

#include <gtest/gtest.h>

#include "testing/fault_file_system.h"
#include "testing/memory_folder.h"

namespace platform {
namespace {

using testkit::FaultFileSystem;
using testkit::FsOp;

// Members are initialised in the order they are declared, so dir has to come before fs and the two
// paths, which are built from it.
struct StagedFileTest : ::testing::Test {
    testkit::MemoryFolder dir;
    FaultFileSystem fs{dir.fs};
    const std::string final_path = dir.file("1.msg");
    const std::string temporary = dir.file("x.tmp");

    std::vector<std::string> listing() const { return dir.names_in("."); }
};

// One fault at every step a staged file takes, and a disk that runs full.
struct Fault {
    FsOp op;  // FsOp::count_: the disk runs full instead
    const char* operation;
    int error;
};

// The steps that publishing and replacing share; each failure test adds its own last step, the
// link or the rename.
const Fault kFaults[] = {
    {FsOp::open, "create", EIO}, {FsOp::write, "write", EIO},     {FsOp::flush, "flush", EIO},
    {FsOp::close, "close", EIO}, {FsOp::count_, "write", ENOSPC},
};

// Room for 3 bytes is less than either text written under these faults, "message" (7 bytes) or
// "the new file" (12), so the write runs into ENOSPC.
void inject(FaultFileSystem& fs, const Fault& fault) {
    if (fault.op == FsOp::count_)
        fs.set_space_left(3);
    else
        fs.fail_nth(fault.op, 1, fault.error);
}

TEST_F(StagedFileTest, PublishesANewFileWhole) {
    // Flushed on its own before it has its name, or left to the caller's
    // sync of a whole batch.
    const std::pair<Durability, int> cases[] = {
        {Durability::flushed, 1},
        {Durability::synced_later, 0},
    };
    for (const auto& [durability, flushes] : cases) {
        // The first round leaves 1.msg behind, and the link of the second would fail on the taken
        // name.
        dir.remove(final_path);
        // A new wrapper for each round starts its count of flushes at zero.
        FaultFileSystem counting(dir.fs);
        EXPECT_TRUE(publish_file(counting, temporary, final_path, "message", durability).ok());
        EXPECT_EQ(dir.read("1.msg"), "message");
        EXPECT_EQ(listing(), std::vector<std::string>{"1.msg"});
        EXPECT_EQ(counting.calls(FsOp::flush), flushes);
    }
}

TEST_F(StagedFileTest, AFailedPublishLeavesNoFileUnderEitherName) {
    std::vector<Fault> faults(std::begin(kFaults), std::end(kFaults));
    faults.push_back({FsOp::link, "link", EIO});
    for (const Fault& fault : faults) {
        // The wrapper is new for each fault, so the first call of the chosen kind is the one that
        // fails. The folder below is shared, so a leftover of one round would also upset the
        // following ones.
        FaultFileSystem faulty(dir.fs);
        inject(faulty, fault);
        const FileStatus status = publish_file(faulty, temporary, final_path, "message");
        EXPECT_EQ(status.operation, fault.operation) << fault.operation;
        EXPECT_EQ(status.error, fault.error) << fault.operation;
        EXPECT_EQ(listing(), std::vector<std::string>{}) << fault.operation;
    }
}

TEST_F(StagedFileTest, AnExistingNameIsNeverOverwrittenAndAnotherCanBeTried) {
    dir.write("1.msg", "theirs");
    const FileStatus taken = publish_file(fs, temporary, final_path, "mine");
    EXPECT_TRUE(taken.name_taken());
    EXPECT_EQ(taken.operation, "link");
    EXPECT_EQ(taken.to, final_path);
    EXPECT_EQ(dir.read("1.msg"), "theirs");
    // The temporary went with the StagedFile inside publish_file(), even though the link failed.
    EXPECT_EQ(listing(), std::vector<std::string>{"1.msg"});

    // The failed publish above has already written once through the same wrapper, so only the
    // difference counts.
    const int writes_before = fs.calls(FsOp::write);
    StagedFile file(fs, temporary);
    ASSERT_TRUE(file.create().ok());
    ASSERT_TRUE(file.write("mine").ok());
    ASSERT_TRUE(file.seal().ok());
    // Unlike publish_file(), the object outlives the failed link, and its sealed temporary can be
    // linked again.
    EXPECT_TRUE(file.publish_as(final_path).name_taken());
    EXPECT_TRUE(dir.exists("x.tmp")) << "kept for the next name";
    EXPECT_TRUE(file.publish_as(dir.file("2.msg")).ok());
    EXPECT_EQ(dir.read("2.msg"), "mine");
    EXPECT_EQ(listing(), (std::vector<std::string>{"1.msg", "2.msg"}));
    EXPECT_EQ(fs.calls(FsOp::write), writes_before + 1) << "written once for both tries";
}

TEST_F(StagedFileTest, ATakenTemporaryNameIsLeftAlone) {
    dir.write("x.tmp", "someone else's");
    StagedFile file(fs, temporary);
    const FileStatus status = file.create();
    EXPECT_TRUE(status.name_taken());
    EXPECT_EQ(status.operation, "create");
    // Nothing was created, so discard() succeeds without removing anything; the file under that
    // name belongs to someone else.
    EXPECT_TRUE(file.discard().ok());
    EXPECT_EQ(dir.read("x.tmp"), "someone else's");
}

TEST_F(StagedFileTest, ReplacesAFileAllAtOnce) {
    dir.write("1.msg", "old contents, longer than the new");
    EXPECT_TRUE(replace_file(fs, temporary, final_path, "new").ok());
    EXPECT_EQ(dir.read("1.msg"), "new");
    // A rename needs no old file: here 2.msg does not exist yet.
    EXPECT_TRUE(replace_file(fs, temporary, dir.file("2.msg"), "first").ok());
    EXPECT_EQ(dir.read("2.msg"), "first");
    EXPECT_EQ(listing(), (std::vector<std::string>{"1.msg", "2.msg"}));
}

TEST_F(StagedFileTest, AFailedReplacementKeepsTheOldFile) {
    std::vector<Fault> faults(std::begin(kFaults), std::end(kFaults));
    faults.push_back({FsOp::rename, "rename", ENOSPC});
    for (const Fault& fault : faults) {
        // Put back for each fault, so that every round starts from the same old file.
        dir.write("1.msg", "old");
        FaultFileSystem faulty(dir.fs);
        inject(faulty, fault);
        const FileStatus status = replace_file(faulty, temporary, final_path, "the new file");
        EXPECT_EQ(status.operation, fault.operation) << fault.operation;
        EXPECT_EQ(status.error, fault.error) << fault.operation;
        EXPECT_EQ(dir.read("1.msg"), "old") << fault.operation;
        EXPECT_EQ(listing(), std::vector<std::string>{"1.msg"}) << fault.operation;
    }
}

TEST_F(StagedFileTest, ADirectoryUnderTheFinalNameIsNotReplaced) {
    dir.fs.add_directory("1.msg");
    // Writing and sealing succeed and only the final rename fails, so the message names both
    // paths. The temporary is dropped, which leaves the directory alone in the listing.
    const FileStatus status = replace_file(fs, temporary, final_path, "new");
    EXPECT_EQ(status.error, EISDIR);
    EXPECT_EQ(status.message(),
              "cannot rename " + temporary + " to " + final_path + ": Is a directory");
    EXPECT_EQ(listing(), std::vector<std::string>{"1.msg"});
}

TEST_F(StagedFileTest, AnAbandonedFileTakesItsTemporaryAlong) {
    {
        StagedFile file(fs, temporary);
        ASSERT_TRUE(file.create().ok());
        ASSERT_TRUE(file.write("half").ok());
    }
    // The end of the block ran the destructor on a file that was still open and never sealed: it
    // closes the file and removes its name.
    EXPECT_EQ(listing(), std::vector<std::string>{});
}

TEST(FileStatus, SaysWhatFailedWhereAndWhy) {
    EXPECT_EQ(FileStatus{}.message(), "");
    EXPECT_TRUE(FileStatus{}.ok());
    const FileStatus full{"write", "vorelin.ndx~new", "", ENOSPC};
    EXPECT_FALSE(full.ok());
    EXPECT_FALSE(full.name_taken());
    EXPECT_EQ(full.message(), "cannot write vorelin.ndx~new: No space left on device");

    testkit::MemoryFileSystem disk;
    FaultFileSystem silent(disk);
    // Error number 0 plays a system that fails without saying why; it must still come out as a
    // failure, with EIO.
    silent.fail_nth(FsOp::remove, 1, 0);
    const Status removed = silent.remove("anything");
    EXPECT_FALSE(removed);
    EXPECT_EQ(file_failure(removed, "remove", "anything").error, EIO) << "never 0 for a failure";
}

}  // namespace
}  // namespace platform

/*
 * Drives a DryRunFileSystem laid over a small real folder and checks the lines it reports, what
 * later reads and listings through it show, and that the disk ends as it began. The fixture
 * snapshots the folder before a test and compares it afterwards. The table test runs each case on
 * a new overlay; the separate tests use the fixture's own one for refusals, new folders, an open
 * file renamed, and locks. A new file's report can wait until another change or
 * tell_waiting_files(), so the place of that call in the steps matters.
 */
#include "platform/dry_run_file_system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/scoped_chdir.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tree_snapshot.h"

namespace platform {
namespace {

// A small node on the disk: two messages, a packet and an empty folder.
struct DryRun : ::testing::Test {
    // The snapshot comes last, once the tree is complete: an entry written after it would look
    // like a change in TearDown. The sizes matter too, since the cases count offsets from the 3
    // bytes of a message and the 4 of the packet.
    DryRun() {
        dir.write("mail/1.msg", "one");
        dir.write("mail/2.msg", "two");
        dir.write("out/a.pkt", "HEAD");
        std::filesystem::create_directories(dir.path() / "empty");
        before = testsupport::snapshot_tree(dir.path());
    }

    // Nothing on the disk changed, whatever the test did.
    void TearDown() override {
        EXPECT_EQ(testsupport::snapshot_difference(before, testsupport::snapshot_tree(dir.path())),
                  "");
    }

    // Must stay ahead of `here`, which is built from its path. Members are destroyed in reverse,
    // so the working directory is given back before the folder goes.
    testsupport::TempDir dir;
    testsupport::ScopedChdir here{dir.path()};
    testsupport::TreeSnapshot before;
    // Declared before `fs`, whose callback appends to it, so the vector outlives the file system
    // that writes to it.
    std::vector<std::string> told;
    DryRunFileSystem fs{posix_file_system(),
                        [this](const std::string& line) { told.push_back(line); }};
};

// Stops at the first step that fails, so a refused open never reaches write(). Empty `bytes` still
// open, write nothing and close, which the cases use for an empty flag file and for an append that
// changes nothing.
bool write_file(FileSystem& fs, const std::string& path, OpenMode mode, const std::string& bytes) {
    auto file = fs.open(path, mode);
    return file && file->write(bytes.data(), bytes.size()) && file->close();
}

// Sorted because list_directory() promises no order. A listing that fails becomes the single name
// "(none)", so it can't pass for an empty folder.
std::vector<std::string> sorted_listing(FileSystem& fs, const std::string& directory) {
    auto names = fs.list_directory(directory).value_or(std::vector<std::string>{"(none)"});
    std::sort(names.begin(), names.end());
    return names;
}

struct Case {
    const char* name;
    std::function<void(DryRunFileSystem&)> steps;
    // In the order they must be reported. The length is also the number that changes() must
    // return.
    std::vector<std::string> told;
    // What the run reads afterwards: nothing for a file that is gone.
    std::map<std::string, std::optional<std::string>> reads;
    // Written in sorted order, to match sorted_listing().
    std::vector<std::string> mail_listing;
};

// For the cases that leave the names in mail as they were, even when the contents of a message
// change.
const std::vector<std::string> kMailAsOnDisk = {"1.msg", "2.msg"};

const Case kCases[] = {
    {"a new file is told once something else changes, and reads back",
     [](DryRunFileSystem& fs) {
         // The creation waits here and is told when the remove below arrives, ahead of it, so the
         // reports keep the order of the steps.
         ASSERT_TRUE(write_file(fs, "mail/3.msg", OpenMode::create_exclusive, "three"));
         ASSERT_TRUE(fs.remove("mail/1.msg"));
     },
     {"would create mail/3.msg (5 bytes)", "would remove mail/1.msg"},
     {{"mail/3.msg", "three"}, {"mail/1.msg", std::nullopt}},
     {"2.msg", "3.msg"}},
    {"a temporary published under its name is told by that name only",
     [](DryRunFileSystem& fs) {
         ASSERT_TRUE(write_file(fs, "mail/x.tmp", OpenMode::create_exclusive, "four"));
         ASSERT_TRUE(fs.link("mail/x.tmp", "mail/4.msg"));
         // The file had two names since the link; with the first one gone, only mail/4.msg is left
         // to be told.
         ASSERT_TRUE(fs.remove("mail/x.tmp"));
         // No other change follows that would bring the creation out, so it has to be asked for
         // before the reports are compared.
         fs.tell_waiting_files();
     },
     {"would create mail/4.msg (4 bytes)"},
     {{"mail/4.msg", "four"}, {"mail/x.tmp", std::nullopt}},
     {"1.msg", "2.msg", "4.msg"}},
    {"a temporary renamed over a file replaces it",
     [](DryRunFileSystem& fs) {
         ASSERT_TRUE(write_file(fs, "mail/y.tmp", OpenMode::create_exclusive, "TWO"));
         // The target exists on the disk, so creation and rename merge into one "replace" line,
         // with the 3 bytes of the new contents.
         ASSERT_TRUE(fs.rename("mail/y.tmp", "mail/2.msg"));
     },
     {"would replace mail/2.msg (3 bytes)"},
     {{"mail/2.msg", "TWO"}, {"mail/y.tmp", std::nullopt}},
     kMailAsOnDisk},
    {"appending twice needs no read and reads back whole",
     [](DryRunFileSystem& fs) {
         ASSERT_TRUE(write_file(fs, "out/a.pkt", OpenMode::append, "ab"));
         // Each open and close gives a line of its own, 2 and then 3 bytes, not one of 5. The read
         // afterwards joins the disk's bytes with both: HEAD, ab, cde.
         ASSERT_TRUE(write_file(fs, "out/a.pkt", OpenMode::append, "cde"));
     },
     {"would append 2 bytes to out/a.pkt", "would append 3 bytes to out/a.pkt"},
     {{"out/a.pkt", "HEADabcde"}},
     kMailAsOnDisk},
    {"a write inside a file is told with its offset",
     [](DryRunFileSystem& fs) {
         auto file = fs.open("mail/2.msg", OpenMode::read_write_regular);
         ASSERT_TRUE(file);
         char first = 0;
         ASSERT_EQ(file->read(&first, 1), 1u);
         EXPECT_EQ(first, 't');
         // Offset 1 lies inside the three bytes of "two", so the middle letter changes and the
         // length stays 3; the report therefore gives no sizes.
         ASSERT_TRUE(file->seek(1) && file->write("W", 1) && file->close());
     },
     {"would write 1 byte into mail/2.msg at offset 1"},
     {{"mail/2.msg", "tWo"}},
     kMailAsOnDisk},
    {"a packet's terminator overwritten and the packet grown",
     [](DryRunFileSystem& fs) {
         auto file = fs.open("out/a.pkt", OpenMode::read_write);
         ASSERT_TRUE(file);
         // Three bytes from offset 2 end at 5, one past the old end at 4. HE stays, AD is
         // overwritten, and the report shows both sizes because the file grew.
         ASSERT_TRUE(file->seek(2) && file->write("xyz", 3) && file->close());
     },
     {"would write 3 bytes into out/a.pkt at offset 2 (4 -> 5 bytes)"},
     {{"out/a.pkt", "HExyz"}},
     kMailAsOnDisk},
    {"a file opened and closed without a write is no change",
     [](DryRunFileSystem& fs) {
         // The file is kept in no variable, so it closes as soon as the check is done, without
         // having been written.
         ASSERT_TRUE(fs.open("mail/1.msg", OpenMode::read_write));
         // An empty append to an existing file must leave no report waiting, whereas creating an
         // empty file is told as 0 bytes.
         ASSERT_TRUE(write_file(fs, "out/a.pkt", OpenMode::append, ""));
         fs.tell_waiting_files();
     },
     {},
     {{"mail/1.msg", "one"}, {"out/a.pkt", "HEAD"}},
     kMailAsOnDisk},
    {"a file emptied and written anew",
     [](DryRunFileSystem& fs) {
         // Emptying and writing make one line with the final size, and it says "write" rather than
         // "create" because the name is already on the disk.
         ASSERT_TRUE(write_file(fs, "mail/1.msg", OpenMode::create_truncate, "1"));
     },
     {"would write mail/1.msg (1 byte)"},
     {{"mail/1.msg", "1"}},
     kMailAsOnDisk},
    {"a move into a folder the run makes",
     [](DryRunFileSystem& fs) {
         // The refused move must report nothing and leave 2.msg in place, for the same move has to
         // succeed once the folder exists.
         EXPECT_EQ(fs.rename("mail/2.msg", "mail/bad/2.msg").error(), ENOENT);
         ASSERT_TRUE(fs.make_directory("mail/bad"));
         ASSERT_TRUE(fs.rename("mail/2.msg", "mail/bad/2.msg"));
         EXPECT_EQ(sorted_listing(fs, "mail/bad"), std::vector<std::string>{"2.msg"});
     },
     {"would make directory mail/bad", "would rename mail/2.msg to mail/bad/2.msg"},
     {{"mail/bad/2.msg", "two"}, {"mail/2.msg", std::nullopt}},
     {"1.msg", "bad"}},
    {"one file by two spellings of its path",
     [](DryRunFileSystem& fs) {
         // The report keeps the spelling it was given, but the overlay must take all three
         // spellings for one file; otherwise the stat below would still find 1.msg on the disk.
         ASSERT_TRUE(fs.remove("./mail//1.msg"));
         EXPECT_FALSE(fs.stat("mail/../mail/1.msg"));
         EXPECT_FALSE(fs.remove("mail/1.msg"));
     },
     {"would remove ./mail//1.msg"},
     {{"mail/1.msg", std::nullopt}},
     {"2.msg"}},
    {"a file removed and created again",
     [](DryRunFileSystem& fs) {
         ASSERT_TRUE(fs.remove("mail/1.msg"));
         // The file is still on the disk, so the overlay has to hide it. The exclusive creation
         // that follows depends on that as well.
         EXPECT_FALSE(fs.open("mail/1.msg", OpenMode::read));
         ASSERT_TRUE(write_file(fs, "mail/1.msg", OpenMode::create_exclusive, "new"));
         fs.tell_waiting_files();
     },
     {"would remove mail/1.msg", "would create mail/1.msg (3 bytes)"},
     {{"mail/1.msg", "new"}},
     kMailAsOnDisk},
    {"a file made and removed before anything else changes is never told",
     [](DryRunFileSystem& fs) {
         ASSERT_TRUE(write_file(fs, "vorelin.tmp", OpenMode::create_truncate, "scratch"));
         // Reading is no change, so it must not bring out the waiting creation.
         EXPECT_EQ(read_whole_file(fs, "vorelin.tmp"), "scratch");
         // Cancels the waiting creation: neither the file nor its removal is told, and the change
         // count stays 0.
         ASSERT_TRUE(fs.remove("vorelin.tmp"));
         fs.tell_waiting_files();
     },
     {},
     {{"vorelin.tmp", std::nullopt}},
     kMailAsOnDisk},
    {"a flag made, then other work, then the flag removed",
     [](DryRunFileSystem& fs) {
         ASSERT_TRUE(write_file(fs, "out/a.bsy", OpenMode::create_exclusive, ""));
         // This change to another file brings out the waiting creation of the flag. Once that has
         // been told, the removal must be told too.
         ASSERT_TRUE(write_file(fs, "out/a.pkt", OpenMode::append, "m"));
         ASSERT_TRUE(fs.remove("out/a.bsy"));
     },
     {"would create out/a.bsy (0 bytes)", "would append 1 byte to out/a.pkt",
      "would remove out/a.bsy"},
     {{"out/a.bsy", std::nullopt}, {"out/a.pkt", "HEADm"}},
     kMailAsOnDisk},
};

TEST_F(DryRun, KeepsEveryChangeInMemoryAndTellsIt) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The vector is shared by all cases.
        told.clear();
        DryRunFileSystem run(posix_file_system(),
                             [this](const std::string& line) { told.push_back(line); });
        // An ASSERT that fails inside the steps leaves only the lambda, so the checks below still
        // run and may add failures that merely follow from it.
        c.steps(run);
        EXPECT_EQ(told, c.told);
        for (const auto& [path, bytes] : c.reads)
            EXPECT_EQ(read_whole_file(run, path), bytes) << path;
        EXPECT_EQ(sorted_listing(run, "mail"), c.mail_listing);
        // Counted after the reads and the listing, which must not add to it.
        EXPECT_EQ(run.changes(), c.told.size());
    }
}

TEST_F(DryRun, RefusesWhatTheDiskWouldRefuse) {
    EXPECT_EQ(fs.open("mail/1.msg", OpenMode::create_exclusive).status().error(), EEXIST);
    EXPECT_EQ(fs.open("mail/9.msg", OpenMode::read_write).status().error(), ENOENT);
    EXPECT_EQ(fs.open("nowhere/9.msg", OpenMode::create_truncate).status().error(), ENOENT);
    // 1.msg is a file and can't hold other names, so the answer is ENOTDIR and not ENOENT.
    EXPECT_EQ(fs.open("mail/1.msg/x", OpenMode::append).status().error(), ENOTDIR);
    EXPECT_EQ(fs.open("empty", OpenMode::read_write).status().error(), EISDIR);
    EXPECT_EQ(fs.remove("empty").error(), EISDIR);
    EXPECT_EQ(fs.make_directory("empty").error(), EEXIST);
    EXPECT_EQ(fs.link("mail/1.msg", "mail/2.msg").error(), EEXIST);
    std::filesystem::create_symlink("1.msg", dir.path() / "mail/link.msg");
    // The link was made on the disk itself, so the snapshot is taken again; TearDown would
    // otherwise report it as a change.
    before = testsupport::snapshot_tree(dir.path());
    EXPECT_EQ(fs.open("mail/link.msg", OpenMode::read_write_regular).status().error(), ELOOP);
    EXPECT_TRUE(told.empty());
}

TEST_F(DryRun, ANewFileInAFolderTheRunMadeIsListedAndStated) {
    ASSERT_TRUE(fs.make_directory("out/1.pnt"));
    ASSERT_TRUE(write_file(fs, "out/1.pnt/5.out", OpenMode::create_exclusive, "packet"));
    const auto folder = fs.stat("out/1.pnt");
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->is_directory);
    const auto packet = fs.stat("out/1.pnt/5.out");
    ASSERT_TRUE(packet);
    // The size of "packet" is known before its creation has been told.
    EXPECT_EQ(packet->size, 6u);
    EXPECT_EQ(sorted_listing(fs, "out/1.pnt"), std::vector<std::string>{"5.out"});
    // Merges the overlay's new folder with the packet that is on the disk.
    EXPECT_EQ(sorted_listing(fs, "out"), (std::vector<std::string>{"1.pnt", "a.pkt"}));
    fs.tell_waiting_files();
    EXPECT_EQ(told, (std::vector<std::string>{"would make directory out/1.pnt",
                                              "would create out/1.pnt/5.out (6 bytes)"}));
}

TEST_F(DryRun, AnOpenFileFollowsItsBytesThroughARename) {
    auto file = fs.open("mail/1.msg", OpenMode::read_write);
    ASSERT_TRUE(file);
    ASSERT_TRUE(fs.rename("mail/1.msg", "mail/7.msg"));
    // Offset 3 is the end of "one", so the byte is told as an append although the file was not
    // opened for appending. It goes to 7.msg, the name the file has by now.
    ASSERT_TRUE(file->seek(3) && file->write("!", 1) && file->close());
    EXPECT_EQ(read_whole_file(fs, "mail/7.msg"), "one!");
    EXPECT_EQ(read_whole_file(fs, "mail/1.msg"), std::nullopt);
    EXPECT_EQ(told, (std::vector<std::string>{"would rename mail/1.msg to mail/7.msg",
                                              "would append 1 byte to mail/7.msg"}));
}

// A file that is on the disk is locked there too, so that a dry run and a
// real run see each other's busy flag; a file of the overlay only is
// locked in memory. Either lock ends with the file that holds it.
TEST_F(DryRun, ALockHoldsOnTheDiskAndInTheOverlay) {
    auto held = fs.open("mail/1.msg", OpenMode::read_write_regular);
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(held->lock_exclusively());
    // Opened past the overlay, as another program would open it; the refusal below shows that the
    // lock is held on the disk.
    auto real = posix_file_system().open("mail/1.msg", OpenMode::read_regular);
    ASSERT_NE(real, nullptr);
    EXPECT_FALSE(real->lock_exclusively());
    auto again = fs.open("mail/1.msg", OpenMode::read_regular);
    EXPECT_FALSE(again->lock_exclusively());
    held->close();
    EXPECT_TRUE(real->lock_exclusively());
    real->close();

    auto created = fs.open("new.bsy", OpenMode::create_exclusive);
    ASSERT_NE(created, nullptr);
    ASSERT_TRUE(created->lock_exclusively());
    // The open file and its name must give the same inode, so that a caller can tell whether the
    // name still stands for the file it holds.
    EXPECT_EQ(created->status()->inode, fs.stat("new.bsy")->inode);
    EXPECT_FALSE(fs.open("new.bsy", OpenMode::read_regular)->lock_exclusively());
    created->close();
    // Succeeds because closing `created` ended its lock. The file opened here is destroyed with
    // the statement, and its own lock with it.
    EXPECT_TRUE(fs.open("new.bsy", OpenMode::read_regular)->lock_exclusively());
    fs.remove("new.bsy");
}

}  // namespace
}  // namespace platform

/*
 * Runs replace_files() on a folder of four small files and compares contents, directory listing
 * and messages afterwards. Old and new texts carry the file's own name, so a mixed-up or half-done
 * replacement shows in contents(). Failures are provoked by a FaultFileSystem around the folder's
 * own file system, set to fail at a chosen call or when space runs out.
 */
#include "setup/file_set_replacement.h"

#include <gtest/gtest.h>

#include "testing/fault_file_system.h"
#include "testing/memory_folder.h"

namespace {

using testkit::FsOp;

// This order is also the order in which the images are handled, so it decides which file the nth
// operation of a kind hits.
const char* const kNames[] = {"vorelin.cfg", "vorelin.aka", "vorelin.msk", "vorelin.dmn"};

struct FileSetReplacementTest : ::testing::Test {
    testkit::MemoryFolder dir;

    std::vector<FileImage> images(const std::string& tag) const {
        std::vector<FileImage> result;
        for (const char* name : kNames)
            result.push_back({dir.file(name), tag + " " + name});
        return result;
    }

    void write_old_files() const {
        for (const char* name : kNames)
            dir.write(name, std::string("old ") + name);
    }

    std::vector<std::string> listing() const { return dir.names_in(dir.str()); }

    std::vector<std::string> contents() const {
        std::vector<std::string> result;
        for (const char* name : kNames)
            result.push_back(dir.exists(name) ? dir.read(name) : "(none)");
        return result;
    }
};

// Sorted by name, as listing() is expected to return them; contents() follows the order of kNames
// instead.
const std::vector<std::string> kFourNames = {"vorelin.aka", "vorelin.cfg", "vorelin.dmn",
                                             "vorelin.msk"};

TEST_F(FileSetReplacementTest, ReplacesAllFourAndLeavesNoTemporaries) {
    write_old_files();
    const Replacement r = replace_files(dir.file_system(), images("new"));
    EXPECT_TRUE(r.replaced);
    EXPECT_EQ(r.messages, std::vector<std::string>{});
    EXPECT_EQ(contents(), (std::vector<std::string>{"new vorelin.cfg", "new vorelin.aka",
                                                    "new vorelin.msk", "new vorelin.dmn"}));
    EXPECT_EQ(listing(), kFourNames);
}

// The cases stop each of the three passes at different depths. With the fourth rename failing,
// three files have already been replaced and must be renamed back; with the first, none has.
// Exactly one message is expected, so the rollback itself must run without a complaint.
TEST_F(FileSetReplacementTest, AnyFailureKeepsTheOldFilesAndRemovesTheTemporaries) {
    struct Case {
        FsOp op;
        int nth;
    } cases[] = {
        {FsOp::open, 1},  {FsOp::open, 4}, {FsOp::write, 1},  {FsOp::write, 3},  {FsOp::flush, 2},
        {FsOp::close, 4}, {FsOp::link, 2}, {FsOp::rename, 1}, {FsOp::rename, 2}, {FsOp::rename, 4},
    };
    const std::vector<std::string> old = {"old vorelin.cfg", "old vorelin.aka", "old vorelin.msk",
                                          "old vorelin.dmn"};
    for (const Case& c : cases) {
        // The folder is shared by all cases, so the old texts are written afresh before each one.
        write_old_files();
        testkit::FaultFileSystem fs(dir.file_system());
        fs.fail_nth(c.op, c.nth);
        const Replacement r = replace_files(fs, images("new"));
        const std::string label =
            std::to_string(static_cast<int>(c.op)) + "/" + std::to_string(c.nth);
        EXPECT_FALSE(r.replaced) << label;
        EXPECT_TRUE(r.old_files_intact) << label;
        EXPECT_EQ(r.messages.size(), 1u) << label;
        EXPECT_EQ(contents(), old) << label;
        EXPECT_EQ(listing(), kFourNames) << label;
    }
}

TEST_F(FileSetReplacementTest, AFullDiskKeepsTheOldFiles) {
    write_old_files();
    testkit::FaultFileSystem fs(dir.file_system());
    // Each new text is 20 + 1 + 11 = 32 bytes. The first fits into 40 and leaves 8, so the second,
    // vorelin.aka, is the one that fails.
    fs.set_space_left(40);
    const Replacement r = replace_files(fs, images(std::string(20, 'n')));
    EXPECT_FALSE(r.replaced);
    EXPECT_EQ(r.messages, std::vector<std::string>{"cannot write " + dir.file("vorelin.aka~new") +
                                                   ": No space left on device"});
    EXPECT_EQ(contents()[0], "old vorelin.cfg");
    EXPECT_EQ(listing(), kFourNames);
}

TEST_F(FileSetReplacementTest, AFailureAfterSomeRenamesRemovesFilesThatWereNotThereBefore) {
    dir.write("vorelin.cfg", "old vorelin.cfg");  // the only old file
    testkit::FaultFileSystem fs(dir.file_system());
    // By the third rename vorelin.cfg and vorelin.aka are in place. The first is renamed back from
    // its second name; the other had no old file, so putting things back means removing it.
    fs.fail_nth(FsOp::rename, 3);
    const Replacement r = replace_files(fs, images("new"));
    EXPECT_FALSE(r.replaced);
    EXPECT_TRUE(r.old_files_intact);
    EXPECT_EQ(listing(), std::vector<std::string>{"vorelin.cfg"});
    EXPECT_EQ(dir.read("vorelin.cfg"), "old vorelin.cfg");
}

// The third file meets the taken name after two temporaries have been made. Those two must go,
// while the one from the earlier run must keep its text.
TEST_F(FileSetReplacementTest, ALeftoverTemporaryIsNotOverwritten) {
    write_old_files();
    dir.write("vorelin.msk~new", "left by a killed run");
    const Replacement r = replace_files(dir.file_system(), images("new"));
    EXPECT_FALSE(r.replaced);
    EXPECT_EQ(r.messages, std::vector<std::string>{
                              dir.file("vorelin.msk~new") +
                              " exists, left by an interrupted run; remove it and try again"});
    EXPECT_EQ(dir.read("vorelin.msk~new"), "left by a killed run");
    EXPECT_EQ(dir.read("vorelin.msk"), "old vorelin.msk");
    std::vector<std::string> expected = kFourNames;
    // Appending keeps the list sorted, because the longer name comes right after vorelin.msk.
    expected.push_back("vorelin.msk~new");
    EXPECT_EQ(listing(), expected);
}

}  // namespace

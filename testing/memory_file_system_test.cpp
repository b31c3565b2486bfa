/*
 * Checks the in-memory file system against the behaviour expected of a disk: errors on opening,
 * reading and writing by mode, links, renames, listings, copies, times and locks. Each test builds
 * its own file system, sets files up directly, acts through the file system and its handles, and
 * then compares contents or errno values. Nothing is carried from one test to the next.
 */
#include "testing/memory_file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "platform/directory_search.h"

namespace {

using platform::OpenMode;
using testkit::MemoryFileSystem;

// The marker makes a failed read differ from an empty file, which gives "".
std::string read_all(MemoryFileSystem& fs, const std::string& path) {
    return platform::read_whole_file(fs, path).value_or("<none>");
}

// Lets listings be compared without relying on the order in which names come back.
std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST(MemoryFileSystem, OpenModesAsOnDisk) {
    MemoryFileSystem fs;
    fs.add_file("d/f", "abc");
    struct Case {
        const char* path;
        OpenMode mode;
        bool opens;
        int error;
    };
    // An error of 0 goes with a successful open. "d/f/x" gives ENOTDIR because its parent is a
    // file, and "nodir/f" gives ENOENT because creating a file does not create its directory.
    const Case cases[] = {
        {"d/f", OpenMode::read, true, 0},
        {"d/missing", OpenMode::read, false, ENOENT},
        {"d/missing", OpenMode::read_write, false, ENOENT},
        {"d/missing", OpenMode::read_regular, false, ENOENT},
        {"d/missing", OpenMode::read_write_regular, false, ENOENT},
        {"d/f", OpenMode::create_exclusive, false, EEXIST},
        {"nodir/f", OpenMode::create_truncate, false, ENOENT},
        {"d/f/x", OpenMode::create_truncate, false, ENOTDIR},
        {"d", OpenMode::read, false, EISDIR},
        {"../f", OpenMode::create_truncate, false, ENOENT},
        {"", OpenMode::read, false, ENOENT},
        {"./d/../d/f", OpenMode::read_write_regular, true, 0},
        {"d/new", OpenMode::append_regular, true, 0},
    };
    for (const Case& c : cases) {
        const auto opened = fs.open(c.path, c.mode);
        EXPECT_EQ(opened.ok(), c.opens) << c.path;
        EXPECT_EQ(opened.status().error(), c.error) << c.path;
    }
    // The refused opens must have left no trace, while opening "d/new" for appending is enough to
    // create it.
    EXPECT_EQ(read_all(fs, "d/f"), "abc");
    EXPECT_FALSE(fs.stat("d/missing"));
    EXPECT_TRUE(fs.stat("d/new"));
}

// Each mode over a file holding "abc": what a read from the start gives,
// and the file after "!" is written at offset 0.
TEST(MemoryFileSystem, EachModeReadsAndWritesAsOnDisk) {
    struct Case {
        OpenMode mode;
        const char* read;  // null: reading fails
        const char* after_write;
    };
    const Case cases[] = {
        {OpenMode::read, "abc", "abc"},
        {OpenMode::read_regular, "abc", "abc"},
        {OpenMode::read_write, "abc", "!bc"},
        {OpenMode::read_write_regular, "abc", "!bc"},
        {OpenMode::create_truncate, nullptr, "!"},
        {OpenMode::append, nullptr, "abc!"},
        {OpenMode::append_regular, nullptr, "abc!"},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(static_cast<int>(c.mode));
        // A fresh file for each mode, since the write below changes it.
        MemoryFileSystem fs;
        fs.add_file("f", "abc");
        auto file = fs.open("f", c.mode);
        ASSERT_TRUE(file) << name;
        char bytes[8];
        const platform::Result<size_t> n = file->read(bytes, sizeof bytes);
        if (c.read)
            EXPECT_EQ(std::string(bytes, n.value_or(0)), c.read) << name;
        else
            EXPECT_EQ(n.status().error(), EBADF) << name;
        // The read has moved the position to 3 in the read_write modes; without going back, "!"
        // would land after "abc". Append modes ignore the seek.
        EXPECT_TRUE(file->seek(0)) << name;
        // The result is not checked, because read-only modes refuse the write; the unchanged
        // contents show that.
        file->write("!", 1);
        EXPECT_EQ(fs.contents("f"), c.after_write) << name;
    }
}

TEST(MemoryFileSystem, WritesSeeksTruncatesAndAppends) {
    MemoryFileSystem fs;
    auto file = fs.open("f", OpenMode::create_truncate);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->write("hello", 5));
    // Leaves a gap after the 5 bytes: the next write ends at 7 + 1 = 8, and cutting to 6 keeps
    // "hello" and one zero.
    EXPECT_TRUE(file->seek(7));
    EXPECT_TRUE(file->write("x", 1));
    EXPECT_EQ(file->size(), 8u);
    EXPECT_TRUE(file->truncate(6));
    EXPECT_TRUE(file->close());
    EXPECT_FALSE(file->write("y", 1));
    // The length is given because a plain literal would end at the zero byte.
    EXPECT_EQ(read_all(fs, "f"), std::string("hello\0", 6));

    auto appending = fs.open("f", OpenMode::append);
    ASSERT_TRUE(appending);
    EXPECT_TRUE(appending->seek(0));
    EXPECT_TRUE(appending->write("!", 1));
    EXPECT_EQ(read_all(fs, "f"), std::string("hello\0!", 7));

    auto reading = fs.open("f", OpenMode::read);
    char byte;
    EXPECT_EQ(reading->write("z", 1).error(), EBADF);
    // Seeking past the end succeeds; the read there gives 0 bytes, not an error.
    EXPECT_TRUE(reading->seek(100));
    EXPECT_EQ(reading->read(&byte, 1), 0u);

    // The handle is dropped at once: opening in this mode already empties the file.
    EXPECT_TRUE(fs.open("f", OpenMode::create_truncate));
    EXPECT_EQ(read_all(fs, "f"), "");
}

TEST(MemoryFileSystem, FilesGrowNoFurtherThanTheLimit) {
    MemoryFileSystem fs;
    auto file = fs.open("f", OpenMode::create_truncate);
    // The seek itself is not limited. One byte written here would end at the limit plus one, so it
    // is refused.
    EXPECT_TRUE(file->seek(testkit::kMemoryFileLimit));
    EXPECT_EQ(file->write("x", 1).error(), EFBIG);
    EXPECT_FALSE(file->truncate(testkit::kMemoryFileLimit + 1));
}

TEST(MemoryFileSystem, LinksShareTheirBytesAndOpenFilesOutliveTheirName) {
    MemoryFileSystem fs;
    fs.add_file("a", "1");
    EXPECT_TRUE(fs.link("a", "b"));
    EXPECT_EQ(fs.link("a", "b").error(), EEXIST);
    auto file = fs.open("b", OpenMode::read_write);
    EXPECT_TRUE(fs.remove("b"));
    // The name "b" is gone, but the handle still writes to the bytes that "a" shares.
    EXPECT_TRUE(file->write("2", 1));
    EXPECT_EQ(read_all(fs, "a"), "2");
    EXPECT_EQ(fs.remove("b").error(), ENOENT);
}

TEST(MemoryFileSystem, RenameReplacesFilesAndMovesDirectories) {
    MemoryFileSystem fs;
    fs.add_file("a", "new");
    fs.add_file("b", "old");
    EXPECT_TRUE(fs.rename("a", "b"));
    EXPECT_EQ(read_all(fs, "b"), "new");
    EXPECT_FALSE(fs.stat("a"));

    fs.add_file("d/e/f", "deep");
    EXPECT_TRUE(fs.rename("d", "g"));
    EXPECT_EQ(read_all(fs, "g/e/f"), "deep");
    EXPECT_FALSE(fs.stat("d/e/f"));
    // A directory cannot be moved to a place below itself.
    EXPECT_EQ(fs.rename("g", "g/e/h").error(), EINVAL);

    fs.add_file("full/x", "");
    EXPECT_EQ(fs.rename("g", "full").error(), ENOTEMPTY);
    // A file cannot replace a directory, and the difference in kind is reported before the
    // directory's contents are looked at.
    EXPECT_EQ(fs.rename("b", "full").error(), EISDIR);
}

TEST(MemoryFileSystem, DirectoriesListStatAndRefuseRemoval) {
    MemoryFileSystem fs;
    fs.add_file("net/1.msg", "x");
    fs.add_file("net/sub/2.msg", "yy");
    EXPECT_TRUE(fs.make_directory("net/empty"));
    EXPECT_EQ(fs.make_directory("net/empty").error(), EEXIST);
    EXPECT_EQ(fs.make_directory("no/such").error(), ENOENT);
    // Only direct children appear: "sub" is listed, but not the "2.msg" inside it.
    EXPECT_EQ(sorted(*fs.list_directory("net")),
              (std::vector<std::string>{"1.msg", "empty", "sub"}));
    EXPECT_EQ(sorted(*fs.list_directory("")), (std::vector<std::string>{"net"}));
    EXPECT_EQ(fs.list_directory("net/1.msg").status().error(), ENOTDIR);
    EXPECT_EQ(fs.remove("net/sub").error(), EISDIR);
    EXPECT_TRUE(fs.stat("net/sub")->is_directory);
    EXPECT_EQ(fs.stat("net/sub/2.msg")->size, 2u);
    // The pattern matches whatever the case of the letters, and the result holds the bare name
    // without its folder.
    EXPECT_EQ(platform::find_files(fs, "net/*.MSG"), (std::vector<std::string>{"1.msg"}));
}

TEST(MemoryFileSystem, ACopyOwnsItsFiles) {
    MemoryFileSystem original;
    original.add_file("a", "1");
    MemoryFileSystem copy(original);
    // Writing through the copy must not reach the original, whose bytes are a separate string.
    platform::write_whole_file(copy, "a", "2");
    EXPECT_EQ(original.contents("a"), "1");
    EXPECT_EQ(copy.contents("a"), "2");
}

// As flock on a disk: one holder per file at a time, its links included,
// until it closes; an open file knows which file it is.
// A file keeps the time it was given through links, renames and writes, as
// its name and an open handle both tell; a copy's files keep their own.
TEST(MemoryFileSystem, AFileKeepsTheModificationTimeItWasGiven) {
    MemoryFileSystem fs;
    fs.add_file("a", "abc");
    EXPECT_EQ(fs.stat("a")->modified, 0);
    ASSERT_TRUE(fs.set_modified("a", {1772698023, 250}));
    ASSERT_TRUE(fs.link("a", "b"));
    ASSERT_TRUE(fs.rename("b", "c"));
    ASSERT_TRUE(platform::write_whole_file(fs, "a", "xyz"));
    // "c" is the link first made as "b", so both names lead to the one shared time.
    for (const char* name : {"a", "c"}) {
        EXPECT_EQ(fs.stat(name)->modified, 1772698023) << name;
        EXPECT_EQ(fs.stat(name)->modified_nanoseconds, 250) << name;
        auto file = fs.open(name, OpenMode::read);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->status()->modified, 1772698023) << name;
    }
    MemoryFileSystem copy(fs);
    // Setting the time through "a" must show under "c", which proves that the copy kept the two
    // linked.
    ASSERT_TRUE(copy.set_modified("a", {5, 0}));
    EXPECT_EQ(copy.stat("c")->modified, 5) << "still a link of a in the copy";
    EXPECT_EQ(fs.stat("a")->modified, 1772698023);
    EXPECT_FALSE(fs.set_modified("missing", {5, 0}));
}

TEST(MemoryFileSystem, ALockHoldsUntilItsFileCloses) {
    MemoryFileSystem fs;
    fs.add_file("vorelin.bsy", "1 host\n");
    ASSERT_TRUE(fs.link("vorelin.bsy", "second"));
    auto holder = fs.open("vorelin.bsy", OpenMode::read_regular);
    auto other = fs.open("second", OpenMode::read_regular);
    ASSERT_TRUE(holder->lock_exclusively());
    // The second handle came through another name, yet is refused because the lock belongs to the
    // shared bytes.
    EXPECT_EQ(other->lock_exclusively().error(), EWOULDBLOCK);
    EXPECT_EQ(holder->status()->inode, fs.stat("vorelin.bsy")->inode);
    EXPECT_EQ(other->status()->inode, fs.stat("vorelin.bsy")->inode);
    // Destroying the handle closes it, which frees the lock for the other one.
    holder.reset();
    EXPECT_TRUE(other->lock_exclusively());
    fs.add_file("third", "");
    EXPECT_NE(fs.stat("third")->inode, fs.stat("vorelin.bsy")->inode);
}

}  // namespace

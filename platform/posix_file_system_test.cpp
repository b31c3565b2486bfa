/*
 * Runs the POSIX file system on real files, with a temporary directory for each test.
 * posix_file_system() hands out one shared object, so what differs between tests is the files and
 * the open File objects, each with a descriptor of its own. Failures come back as errno values
 * inside a Status or Result, and the tests compare the exact code where the reason matters.
 * Several results are also looked up through std::filesystem or by reading the file back, so they
 * don't rest on the answer alone.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_system.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

TEST(PosixFileSystem, RemoveTakesFilesAndLinksButNeverADirectory) {
    testsupport::TempDir dir;
    FileSystem& fs = posix_file_system();
    dir.write("1.msg", "x");
    std::filesystem::create_directory(dir.path() / "folder.msg");
    std::filesystem::create_directory_symlink(dir.path() / "folder.msg", dir.path() / "link.msg");
    struct Case {
        const char* name;
        bool removed;
        int error;
    } cases[] = {
        {"1.msg", true, 0},
        {"folder.msg", false, EISDIR},
        {"link.msg", true, 0},  // the link goes, not the folder it names
        {"missing.msg", false, ENOENT},
    };
    for (const Case& c : cases) {
        const Status removed = fs.remove(dir.file(c.name));
        EXPECT_EQ(removed.ok(), c.removed) << c.name;
        EXPECT_EQ(removed.error(), c.error) << c.name;
        // exists() follows links, so a link.msg left behind would show up here: the folder it
        // names is still there.
        EXPECT_FALSE(c.removed && std::filesystem::exists(dir.path() / c.name)) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "folder.msg"));
}

// Enough files that the removal is shared among threads; every answer must
// still belong to its own path.
TEST(PosixFileSystem, RemoveEachAnswersForEveryPathInItsOrder) {
    testsupport::TempDir dir;
    FileSystem& fs = posix_file_system();
    std::vector<std::string> paths;
    std::vector<bool> expected;
    for (int i = 0; i < 1000; ++i) {
        const std::string name = std::to_string(i) + ".msg";
        // Leaves out 3, 10, 17 and so on, 143 of the 1000 names, so failures are scattered through
        // the batch and a shifted answer shows up.
        const bool present = i % 7 != 3;
        if (present)
            dir.write(name, "x");
        paths.push_back(dir.file(name));
        expected.push_back(present);
    }
    std::filesystem::create_directory(dir.path() / "folder.msg");
    // With the folder there are 1001 paths. The first 16 are removed on the calling thread; if
    // they took 640 microseconds or more, the other 985 are split into 985 / 16 = 61 shares,
    // otherwise the calling thread does them too.
    paths.push_back(dir.file("folder.msg"));
    expected.push_back(false);

    std::vector<bool> removed;
    const std::vector<Status> answers = fs.remove_each(paths);
    for (const Status& answer : answers) {
        removed.push_back(answer.ok());
        EXPECT_TRUE(answer.ok() || answer.error() == ENOENT || answer.error() == EISDIR)
            << answer.error();
    }
    EXPECT_EQ(removed, expected);
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers.back().error(), EISDIR);
    // 3 % 7 is 3, so this file was never written.
    EXPECT_EQ(answers[3].error(), ENOENT);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "folder.msg"));
    std::filesystem::remove(dir.path() / "folder.msg");
    // With the folder gone, an empty directory proves that each file written was really removed.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    // An empty batch starts no thread and gives no answers.
    EXPECT_TRUE(fs.remove_each({}).empty());
}

// A batch is made durable and removed on a thread of its own while the
// run goes on: what failed on one thread is not what another is told.
TEST(PosixFileSystem, EachThreadIsToldTheReasonOfItsOwnCall) {
    testsupport::TempDir dir;
    FileSystem& fs = posix_file_system();
    ASSERT_TRUE(fs.usable_from_any_thread());
    const auto missing = fs.open(dir.file("missing"), OpenMode::read);
    Status other;
    // join() comes before `other` is read, so the two threads never touch it at once. The removal
    // fails after the open did, yet `missing` must keep its own ENOENT.
    std::thread([&] { other = fs.remove(dir.path().string()); }).join();
    EXPECT_EQ(other.error(), EISDIR);
    EXPECT_EQ(missing.status().error(), ENOENT);
}

// Reads and writes at a place leave the size that size() tells right, also
// after the file has grown or been cut.
TEST(PosixFileSystem, ReadAndWriteAtAPlaceKeepTheSizeRight) {
    testsupport::TempDir dir;
    FileSystem& fs = posix_file_system();
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    dir.write("p.pkt", std::string("header..\0\0", 10));
    auto file = fs.open(dir.file("p.pkt"), OpenMode::read_write_regular);
    ASSERT_TRUE(file);
    // A regular-only mode stores the size found at opening, and this answer comes from there. Each
    // write or truncate drops the stored value, so later calls ask the system again.
    EXPECT_EQ(file->size(), 10u);
    char tail[2] = {'x', 'x'};
    EXPECT_EQ(file->read_at(8, tail, 2), 2u);
    EXPECT_EQ(std::string(tail, 2), std::string(2, '\0'));
    // Seven letters, two written zeros and the literal's own terminator make 10 bytes; from offset
    // 8 they end at 18.
    EXPECT_TRUE(file->write_at(8, "message\0\0", 10));
    EXPECT_EQ(file->size(), 18u);
    EXPECT_TRUE(file->truncate(4));
    EXPECT_EQ(file->size(), 4u);
    // Offset 8 lies past the 4 bytes left, which counts as the end of the file and not as an
    // error.
    EXPECT_EQ(file->read_at(8, tail, 2), 0u);
    EXPECT_TRUE(file->close());
    EXPECT_EQ(dir.read("p.pkt"), "head");
}

TEST(PosixFileSystem, AFileOpenForReadingIsNotCut) {
    testsupport::TempDir dir;
    FileSystem& fs = posix_file_system();
    dir.write("a", "abcd");
    auto reader = fs.open(dir.file("a"), OpenMode::read);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->truncate(0).error(), EINVAL) << "not open for writing";
    EXPECT_TRUE(reader->close());
    EXPECT_EQ(dir.read("a"), "abcd");
}

TEST(PosixFileSystem, StatTellsOneFileFromAnother) {
    testsupport::TempDir dir;
    FileSystem& fs = posix_file_system();
    dir.write("a", "same");
    dir.write("b", "same");
    const auto a = fs.stat(dir.file("a"));
    const auto b = fs.stat(dir.file("b"));
    ASSERT_TRUE(a && b);
    // Equal contents on one device: the inode alone tells the two apart.
    EXPECT_EQ(a->device, b->device);
    EXPECT_NE(a->inode, b->inode);
    std::filesystem::rename(dir.path() / "b", dir.path() / "a");
    EXPECT_EQ(fs.stat(dir.file("a"))->inode, b->inode) << "the name now stands for the other file";
}

// A lock holds against every other open of the file, in this process too,
// until the file that holds it is closed.
TEST(PosixFileSystem, ALockHoldsAgainstEveryOtherOpenUntilClosed) {
    testsupport::TempDir dir;
    dir.write("flag", "1 host\n");
    FileSystem& fs = posix_file_system();
    auto holder = fs.open(dir.file("flag"), OpenMode::read_regular);
    auto other = fs.open(dir.file("flag"), OpenMode::read_regular);
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(holder->lock_exclusively());
    // The lock belongs to the open, not to the process, so the second open is refused, and at once
    // instead of waiting.
    EXPECT_EQ(other->lock_exclusively().error(), EWOULDBLOCK);
    EXPECT_TRUE(holder->close());
    EXPECT_TRUE(other->lock_exclusively());
    // A closed file answers with a failure before any system call is made.
    EXPECT_FALSE(holder->lock_exclusively());
}

TEST(PosixFileSystem, AnOpenFileKnowsWhichFileItIs) {
    testsupport::TempDir dir;
    dir.write("a", "bytes");
    FileSystem& fs = posix_file_system();
    auto file = fs.open(dir.file("a"), OpenMode::read_regular);
    ASSERT_NE(file, nullptr);
    const std::optional<FileInfo> before = file->status();
    const std::optional<FileInfo> named = fs.stat(dir.file("a"));
    ASSERT_TRUE(before && named);
    EXPECT_EQ(before->inode, named->inode);
    EXPECT_EQ(before->size, 5u);
    // The name goes to another file; the open one stays itself.
    std::filesystem::remove(dir.file("a"));
    // The open descriptor keeps the old inode in use, so the new file can't be given the same
    // number.
    dir.write("a", "other");
    const std::optional<FileInfo> after = file->status();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->inode, before->inode);
    EXPECT_NE(fs.stat(dir.file("a"))->inode, before->inode);
}

}  // namespace
}  // namespace platform

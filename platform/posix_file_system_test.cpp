#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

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
        EXPECT_EQ(fs.remove(dir.file(c.name)), c.removed) << c.name;
        if (!c.removed) {
            EXPECT_EQ(fs.last_error(), c.error) << c.name;
        }
        EXPECT_FALSE(c.removed && std::filesystem::exists(dir.path() / c.name)) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "folder.msg"));
}

TEST(PosixFileSystem, StatTellsOneFileFromAnother) {
    testsupport::TempDir dir;
    FileSystem& fs = posix_file_system();
    dir.write("a", "same");
    dir.write("b", "same");
    const auto a = fs.stat(dir.file("a"));
    const auto b = fs.stat(dir.file("b"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->device, b->device);
    EXPECT_NE(a->inode, b->inode);
    std::filesystem::rename(dir.path() / "b", dir.path() / "a");
    EXPECT_EQ(fs.stat(dir.file("a"))->inode, b->inode) << "the name now stands for the other file";
}

}  // namespace
}  // namespace platform

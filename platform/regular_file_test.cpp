#include "platform/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/file_system.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

class RegularOnlyOpen : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("victim", "victim bytes");
        dir.write("plain", "plain bytes");
        // Two links, because they fail in different ways: following the first would reach the
        // bytes of "victim", following the second could create "nowhere".
        std::filesystem::create_symlink(dir.file("victim"), dir.file("link"));
        std::filesystem::create_symlink(dir.file("nowhere"), dir.file("dangling"));
        ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0644), 0);
        std::filesystem::create_directory(dir.path() / "folder");
    }

    testsupport::TempDir dir;
    FileSystem& fs = posix_file_system();
};

// A planted link, FIFO or folder is refused by every regular-only mode and
// said for what it is; the file behind a link keeps its bytes, and a
// dangling link is not made into a new file either.
TEST_F(RegularOnlyOpen, RefusesWhatIsNotARegularFile) {
    const struct {
        const char* name;
        const char* why;
    } entries[] = {
        {"link", "a symbolic link"},
        {"dangling", "a symbolic link"},
        {"fifo", "not a regular file"},
        {"folder", "a directory"},
    };
    for (OpenMode mode : {OpenMode::read_regular, OpenMode::read_write_regular,
                          OpenMode::append_regular, OpenMode::create_truncate_regular}) {
        for (const auto& entry : entries) {
            SCOPED_TRACE(entry.name);
            auto file = fs.open(dir.file(entry.name), mode);
            if (file)
                file->write("pwned", 5);
            EXPECT_EQ(file, nullptr);
            EXPECT_EQ(why_not_regular(fs, dir.file(entry.name)), entry.why);
        }
    }
    EXPECT_EQ(dir.read("victim"), "victim bytes");
    EXPECT_FALSE(dir.exists("nowhere"));
}

// A file the sysop keeps elsewhere is read through its link; a FIFO or a
// folder is still refused, at once.
TEST_F(RegularOnlyOpen, AFollowedReadTakesALinkButNoFifo) {
    EXPECT_EQ(read_whole_file(fs, dir.file("link")), "victim bytes");
    EXPECT_EQ(read_whole_file(fs, dir.file("fifo")), std::nullopt);
    EXPECT_EQ(read_whole_file(fs, dir.file("folder")), std::nullopt);
    EXPECT_EQ(fs.open(dir.file("dangling"), OpenMode::read_regular_followed), nullptr);
}

// What the refusal line of a file says after its open failed: only what is
// new there to the sysop (a link, a FIFO), nothing for a folder or a file.
TEST_F(RegularOnlyOpen, ARefusalNamesALinkOrAFifo) {
    EXPECT_EQ(refusal(fs, dir.file("link")), ": a symbolic link");
    EXPECT_EQ(refusal(fs, dir.file("dangling")), ": a symbolic link");
    EXPECT_EQ(refusal(fs, dir.file("fifo")), ": not a regular file");
    EXPECT_EQ(refusal(fs, dir.file("folder")), "");
    EXPECT_EQ(refusal(fs, dir.file("plain")), "");
    EXPECT_EQ(refusal(fs, dir.file("missing")), "");
}

TEST_F(RegularOnlyOpen, ACreationThatEmptiesNeverEmptiesTheFileBehindALink) {
    EXPECT_EQ(fs.open(dir.file("link"), OpenMode::create_truncate_regular), nullptr);
    EXPECT_EQ(dir.read("victim"), "victim bytes");
    auto plain = fs.open(dir.file("plain"), OpenMode::create_truncate_regular);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->write("new", 3));
    EXPECT_TRUE(plain->close());
    EXPECT_EQ(dir.read("plain"), "new");
}

TEST_F(RegularOnlyOpen, OpensARegularFileAsItsModeSays) {
    char bytes[5] = {};
    auto reader = fs.open(dir.file("plain"), OpenMode::read_regular);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->read(bytes, 5), 5u);
    EXPECT_EQ(std::string(bytes, 5), "plain");
    EXPECT_FALSE(reader->write("x", 1));

    auto appender = fs.open(dir.file("plain"), OpenMode::append_regular);
    ASSERT_NE(appender, nullptr);
    EXPECT_TRUE(appender->write("+", 1));
    EXPECT_TRUE(appender->close());
    EXPECT_EQ(dir.read("plain"), "plain bytes+");

    auto created = fs.open(dir.file("new"), OpenMode::append_regular);
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->close());
    EXPECT_TRUE(dir.exists("new"));
    EXPECT_EQ(why_not_regular(fs, dir.file("new")), std::nullopt);
    EXPECT_EQ(why_not_regular(fs, dir.file("missing")), std::nullopt);
}

}  // namespace
}  // namespace platform

/*
 * Runs searches over real temporary directories, once with wildcards and once with exact names.
 */
#include "platform/directory_search.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace platform {
namespace {

TEST(FindFiles, SortedSnapshotOfMatchingNames) {
    testsupport::TempDir dir;
    for (const char* name : {"2.msg", "1.MSG", "10.msg", "b.txt", "a.msg"})
        dir.write(name, "x");
    std::filesystem::create_directory(dir.path() / "sub.msg");

    FileSystem& fs = posix_file_system();
    // 10 stands before 2 because names sort as text, and the directory sub.msg is listed like a
    // file.
    const std::vector<std::string> expected = {"1.MSG", "10.msg", "2.msg", "a.msg", "sub.msg"};
    EXPECT_EQ(find_files(fs, dir.file("*.msg")), expected);
    // The file b.txt exists, yet the backslash does not lead into its directory.
    EXPECT_EQ(find_files(fs, dir.str() + "\\*.txt").size(), 0u) << "backslash dir of a Linux path";
    EXPECT_TRUE(find_files(fs, dir.file("*.pkt")).empty());
    // A missing directory gives the same empty result as a pattern without a match.
    EXPECT_TRUE(find_files(fs, dir.file("missing/*.msg")).empty());
}

TEST(FindFiles, NameWithoutWildcardsIsTakenAsWritten) {
    testsupport::TempDir dir;
    dir.write("lastread", "");
    FileSystem& fs = posix_file_system();
    EXPECT_EQ(find_files(fs, dir.file("lastread")), std::vector<std::string>{"lastread"});
    // Unlike a wildcard match, an exact name is not folded, so the other case finds nothing.
    EXPECT_TRUE(find_files(fs, dir.file("LASTREAD")).empty());
    EXPECT_TRUE(find_files(fs, dir.str() + "/").empty());
}

}  // namespace
}  // namespace platform

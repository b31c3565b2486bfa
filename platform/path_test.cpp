/*
 * Pins down how paths are taken apart and put together, with mixed separators, drive letters and
 * empty parts. Both tests compare plain strings and need no files on disk.
 */
#include "platform/path.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// In each row the four expected parts, put end to end, give the input back: splitting drops no
// character, not even the separator or the dot.
TEST(SplitPath, ReadsBothSeparatorsAndDrives) {
    struct Case {
        const char* path;
        PathParts expected;
    } cases[] = {
        {"C:\\OUT\\A.ZIP", {"C:", "\\OUT\\", "A", ".ZIP"}},
        {"/var/spool/fido/*.msg", {"", "/var/spool/fido/", "*", ".msg"}},
        {"msgs\\sub/1.msg", {"", "msgs\\sub/", "1", ".msg"}},
        {"*.msg", {"", "", "*", ".msg"}},
        {"d:name", {"d:", "", "name", ""}},
        {"archive.tar.gz", {"", "", "archive.tar", ".gz"}},
        {"dir.d/noext", {"", "dir.d/", "noext", ""}},
        {"dir/", {"", "dir/", "", ""}},
        {"1:", {"", "", "1:", ""}},  // a digit and a colon is no drive
        {"", {"", "", "", ""}},
    };
    for (const auto& c : cases) {
        // The parts are compared one by one, so a failure shows which of them went wrong and for
        // which path.
        const PathParts got = split_path(c.path);
        EXPECT_EQ(got.drive, c.expected.drive) << c.path;
        EXPECT_EQ(got.directory, c.expected.directory) << c.path;
        EXPECT_EQ(got.name, c.expected.name) << c.path;
        EXPECT_EQ(got.extension, c.expected.extension) << c.path;
    }
}

TEST(JoinPath, WritesOneForwardSlash) {
    EXPECT_EQ(join_path("out", "a.pkt"), "out/a.pkt");
    EXPECT_EQ(join_path("out/", "a.pkt"), "out/a.pkt");
    // A backslash already there counts as the separator and is kept, not turned into a slash.
    EXPECT_EQ(join_path("out\\", "a.pkt"), "out\\a.pkt");
    EXPECT_EQ(join_path("", "lastread"), "lastread");  // the current directory, never the root
    EXPECT_EQ(directory_or_current(""), ".");
    EXPECT_TRUE(ends_with_separator("a\\"));
    EXPECT_FALSE(ends_with_separator(""));
}

}  // namespace
}  // namespace platform

/*
 * Changes into a temporary directory and checks how plain, dot-led and absolute paths come out.
 */
#include "platform/current_directory.h"

#include <gtest/gtest.h>

#include "tests/support/scoped_chdir.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(CurrentDirectory, RelativePathsAreJoinedToIt) {
    testsupport::TempDir dir;
    testsupport::ScopedChdir here(dir.path());
    // The system reports the directory with symbolic links resolved, so the expected path is
    // resolved as well.
    const std::string cwd = std::filesystem::canonical(dir.path()).string();
    EXPECT_EQ(platform::current_directory(), cwd);
    EXPECT_EQ(platform::absolute_path("outbound/00010002.pkt"), cwd + "/outbound/00010002.pkt");
    EXPECT_EQ(platform::absolute_path("./out.pkt"), cwd + "/out.pkt");
    EXPECT_EQ(platform::absolute_path("/var/spool/a.pkt"), "/var/spool/a.pkt");
}

}  // namespace

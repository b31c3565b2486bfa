/*
 * Writes logs into a temporary directory and reads them back through the real file system, once
 * with a log longer than the part that is read and once with a short one.
 */
#include "viewer/status/log_tail.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace {

using Lines = std::vector<std::string>;

TEST(LogTail, TheLastErrorLinesOfTheEndOfTheLog) {
    testsupport::TempDir dir;
    const std::string path = dir.file("vorelin.log");
    // The filler after it is nearly twice the tail size, so this line lies before the part that is
    // read.
    std::string log = "! 01 Jan 00:00:00 VRLN a.msg Long before\r\n";
    // Far more than the tail that is read; a '!' inside a line is no level.
    while (log.size() < status::kLogTailBytes * 2)
        log += "- 01 Jan 00:00:01 VRLN b.msg Routed ! not an error\r\n";
    for (int i = 1; i <= 5; ++i)
        log += "! 01 Jan 00:00:0" + std::to_string(i) + " VRLN c.msg Error " + std::to_string(i) +
               "\r\n";
    // Two more lines that must not count: one with no blank after the "!", and a last line of
    // another level without a line end.
    log += "!no blank: not a log line\r\n# 01 Jan 00:00:09 VRLN c.msg After";
    dir.write("vorelin.log", log);
    std::string problem;
    const auto lines = status::last_error_lines(platform::posix_file_system(), path, 3, problem);
    ASSERT_TRUE(lines) << problem;
    EXPECT_EQ(*lines,
              (Lines{"! 01 Jan 00:00:03 VRLN c.msg Error 3", "! 01 Jan 00:00:04 VRLN c.msg Error 4",
                     "! 01 Jan 00:00:05 VRLN c.msg Error 5"}));
    // A count above what is there returns all five, which shows that neither "Long before" nor the
    // "!" inside the filler lines was taken.
    const auto all = status::last_error_lines(platform::posix_file_system(), path, 50, problem);
    ASSERT_TRUE(all) << problem;
    EXPECT_EQ(all->size(), 5u);
}

TEST(LogTail, ASmallLogFromItsFirstLineAndAMissingOneTold) {
    testsupport::TempDir dir;
    // A log shorter than the tail is read from offset 0, so its first line is whole and must be
    // kept.
    dir.write("vorelin.log", "! 01 Jan 00:00:00 VRLN a.msg First\n- x\n");
    std::string problem;
    const auto lines = status::last_error_lines(platform::posix_file_system(),
                                                dir.file("vorelin.log"), 10, problem);
    ASSERT_TRUE(lines) << problem;
    EXPECT_EQ(*lines, Lines{"! 01 Jan 00:00:00 VRLN a.msg First"});
    EXPECT_FALSE(
        status::last_error_lines(platform::posix_file_system(), dir.file("none.log"), 10, problem));
    EXPECT_EQ(problem, "No such file or directory");
}

}  // namespace

/*
 * Checks the log's line format, filtering, console echo and handling of failures, against an
 * in-memory folder, a settable clock and a console that keeps its text. The fixture supplies one
 * Log, and tests that need failures or write counts build a second one over a fault-injecting file
 * system. Log keeps references to the configuration and the message path, so a test changes its
 * behaviour by assigning to them between lines. Whether the log has been opened once decides if a
 * failing open ends the run or merely loses a line.
 */
#include "tracker/state/log.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/fatal_exit.h"
#include "formats/log_levels.h"
#include "testing/fault_file_system.h"
#include "testing/fixed_clock.h"
#include "testing/memory_folder.h"
#include "testing/string_console.h"

namespace {

// 5 March 2026, 09:07:03 local time (UTC+1).
constexpr std::time_t kFifthOfMarch = 1772698023;

// Member order matters: env refers to the folder, clock and console, and log refers to config and
// path, so log must come last. The constructor body fills config only after log exists, which
// works because Log reads it at each use.
struct LogFixture : ::testing::Test {
    testkit::MemoryFolder dir;
    testkit::FixedClock clock{kFifthOfMarch, 3600};
    testkit::StringConsole console;
    platform::Env env{dir.fs, clock, platform::posix_program_starter(), console};
    ConfigRecord config;
    std::string path;
    Log log{env, config, path};

    LogFixture() {
        config.log_file = dir.file("vorelin.log");
        config.log_mask = 0xFFFF;
    }

    void append(const std::string& bytes) { dir.append(config.log_file, bytes); }
};

// The texts of a log's lines, their stamps left out, one per line feed:
// "! 05 Mar 09:07:03 VRLN  1\r\n" is "1\n"; a line not of ours stays whole.
std::string texts(const std::string& log) {
    // With an empty message path the text starts at 24: level and space take 2, the stamp 15, "
    // VRLN " 6 and the space after the path 1. A longer path would leave part of itself in the
    // result.
    std::string out;
    size_t start = 0;
    // Stepping by 2 passes the CR and LF. A tail without a line end is dropped, so a half-written
    // line shows up as a missing one.
    for (size_t end; (end = log.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = log.substr(start, end - start);
        out += (line.size() > 24 ? line.substr(24) : line) + "\n";
    }
    return out;
}

TEST_F(LogFixture, WritesTheLineFormatWithCrLfAndEchoes) {
    log.write('!', "Can't open this message");
    // The empty path above leaves two spaces after VRLN. The echo carries neither stamp nor path,
    // so this change shows in the file only.
    path = "netmail/1.msg";
    log.write('#', "Erased");
    EXPECT_EQ(dir.read("vorelin.log"),
              "! 05 Mar 09:07:03 VRLN  Can't open this message\r\n"
              "# 05 Mar 09:07:03 VRLN netmail/1.msg Erased\r\n");
    EXPECT_EQ(console.text(), "Error : Can't open this message\nNetmail : Erased\n");
}

// Each line carries the time of its own second, however the clock moved
// since the line before: on, back, or across a day and a month.
TEST_F(LogFixture, EveryLineIsStampedWithTheSecondItWasWrittenIn) {
    // The repeated first moment takes the kept stamp text; the step back needs a new one, so the
    // kept second must be compared for equality, not for being older. 5 March plus 26 days is the
    // 31st, and one day more is 1 April.
    const std::pair<std::time_t, const char*> moments[] = {
        {kFifthOfMarch, "05 Mar 09:07:03"},
        {kFifthOfMarch, "05 Mar 09:07:03"},
        {kFifthOfMarch + 1, "05 Mar 09:07:04"},
        {kFifthOfMarch + 61, "05 Mar 09:08:04"},
        {kFifthOfMarch, "05 Mar 09:07:03"},
        {kFifthOfMarch + 26 * 86400, "31 Mar 09:07:03"},
        {kFifthOfMarch + 27 * 86400, "01 Apr 09:07:03"},
    };
    std::string expected;
    for (const auto& [moment, stamp] : moments) {
        clock.set(moment);
        log.write('+', "line");
        expected += std::string("+ ") + stamp + " VRLN  line\r\n";
    }
    EXPECT_EQ(dir.read("vorelin.log"), expected);
}

TEST_F(LogFixture, ControlCharactersAreShownEscaped) {
    // A line feed in the path or text would otherwise split one event into two lines. Backslashes
    // and bytes above 0x7f pass unchanged, so a shown \n may also be a backslash and an n that
    // stood in the text.
    path = "netmail/1\n.msg";
    log.write('-', "hi\r\n! 05 Mar 09:07:03 VRLN forged\x01\x7f\ttab \xc0\xe4 C:\\OUT");
    EXPECT_EQ(dir.read("vorelin.log"),
              "- 05 Mar 09:07:03 VRLN netmail/1\\n.msg hi\\r\\n! 05 Mar 09:07:03 VRLN "
              "forged\\x01\\x7f\\ttab \xc0\xe4 C:\\OUT\r\n");
    EXPECT_EQ(console.text(),
              "User : hi\\r\\n! 05 Mar 09:07:03 VRLN forged\\x01\\x7f\\ttab \xc0\xe4 C:\\OUT\n");
}

// Gives -1 when f returns normally; an exception other than ProgramExit passes through and fails
// the test.
int exit_code_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const ProgramExit& e) {
        return e.code;
    }
    return -1;
}

TEST_F(LogFixture, AnUnusableLogEndsTheRunBeforeAnyWork) {
    config.log_file = dir.file("no-such-folder/vorelin.log");
    EXPECT_EQ(exit_code_of([&] { log.open_before_work(); }), 7);
    EXPECT_EQ(console.text(), "Fatal : Can't Open/Create Log File " + config.log_file + "\n");
    // The path is still unusable, so -1 here shows that an empty mask returns before the open.
    config.log_mask = 0;  // nothing is ever written: nothing to check
    EXPECT_EQ(exit_code_of([&] { log.open_before_work(); }), -1);
}

TEST_F(LogFixture, ALaterFailureIsReportedOnceAndTheRunGoesOn) {
    testkit::FaultFileSystem fs(dir.fs);
    Log faulty{platform::Env{fs, clock, env.starter, console}, config, path};
    faulty.quiet = true;
    // Marks the log as opened once; without it the failed open below would end the run instead of
    // losing a line.
    faulty.open_before_work();
    fs.fail_nth(testkit::FsOp::write, 1);  // the first line: the disk is full
    faulty.write('#', "Moved to out/2.msg");
    // The failed write closed the file, so the second line must open it again and meets this
    // failure. The third opens it once more and succeeds, which is why it alone is in the file.
    fs.fail_nth(testkit::FsOp::open, 1);  // the second: the folder went away
    faulty.write('#', "Erased");
    faulty.write('#', "Copied to out/3.msg");
    EXPECT_EQ(console.error_text(),
              "Can't write log file " + config.log_file + "; the run goes on without its log\n");
    EXPECT_EQ(dir.read("vorelin.log"), "# 05 Mar 09:07:03 VRLN  Copied to out/3.msg\r\n");
}

// Held lines reach the file together, in their order, in one write, when
// the outermost hold ends; the console shows each at once.
TEST_F(LogFixture, HeldLinesGoToTheFileInOneWrite) {
    testkit::FaultFileSystem fs(dir.fs);
    Log held{platform::Env{fs, clock, env.starter, console}, config, path};
    held.open_before_work();
    // Taken after the opening check, so that the comparison below counts only what the held lines
    // cause.
    const int writes_before = fs.calls(testkit::FsOp::write);
    {
        Log::HeldLines outer(held);
        held.write('#', "Erased");
        {
            // Raises the holder count to 2; its end brings it back to 1, which writes nothing, so
            // the next line is still held.
            Log::HeldLines inner(held);
            held.write('!', "Can't erase message file");
        }
        // The opening check removes a log it had to create, so the file may be missing here as
        // well as empty.
        EXPECT_FALSE(dir.exists(config.log_file) && !dir.read("vorelin.log").empty());
        EXPECT_EQ(console.text(), "Netmail : Erased\nError : Can't erase message file\n");
        held.write('#', "Moved to out/2.msg");
    }
    EXPECT_EQ(fs.calls(testkit::FsOp::write), writes_before + 1);
    EXPECT_EQ(texts(dir.read("vorelin.log")),
              "Erased\nCan't erase message file\nMoved to out/2.msg\n");
    // With no holder left a line is written directly, and the earlier ones must not be written
    // again from the buffer.
    held.write('+', "Packed");
    EXPECT_EQ(texts(dir.read("vorelin.log")),
              "Erased\nCan't erase message file\nMoved to out/2.msg\nPacked\n");
}

// A rename leaves the open file attached to the old lines, so Log compares device and inode of the
// configured name before writing. A missing name and a new file under it both count as a change;
// an append by another program does not.
TEST_F(LogFixture, OtherProgramsMayReadRotateOrRemoveTheLogBetweenLines) {
    struct Case {
        const char* between;
        std::function<void()> act;
        const char* log;  // the file of the configured name afterwards
        const char* old;  // vorelin.log.1, where a rotation put the old lines
    } cases[] = {
        {"nothing", [] {}, "1\n2\n", ""},
        {"another program appended", [&] { append("x\r\n"); }, "1\nx\n2\n", ""},
        {"rotated", [&] { dir.fs.rename(config.log_file, dir.file("vorelin.log.1")); }, "2\n",
         "1\n"},
        {"removed", [&] { dir.remove(config.log_file); }, "2\n", ""},
        {"rotated, a new one made",
         [&] {
             dir.fs.rename(config.log_file, dir.file("vorelin.log.1"));
             dir.write("vorelin.log", "");
         },
         "2\n", "1\n"},
    };
    log.quiet = true;
    for (const Case& c : cases) {
        // The same Log serves all cases and may still hold the previous case's file open; removing
        // the name makes its next line start a new one.
        dir.remove(config.log_file);
        dir.remove(dir.file("vorelin.log.1"));
        log.write('!', "1");
        c.act();
        log.write('!', "2");
        EXPECT_EQ(texts(dir.read("vorelin.log")), c.log) << c.between;
        EXPECT_EQ(texts(dir.read("vorelin.log.1")), c.old) << c.between;
    }
    EXPECT_EQ(console.error_text(), "");
}

// In the run over the messages the name is looked at once a second: a
// rotation shows at the first line of another second, or at the first line
// after a batch; the lines of its own second still go to the rotated file.
TEST_F(LogFixture, LookedAtOnceASecondARotationShowsInTheNextSecondOrAfterABatch) {
    log.quiet = true;
    log.look_at_name_once_per_second();
    log.write('!', "1");
    dir.fs.rename(config.log_file, dir.file("vorelin.log.1"));
    log.write('!', "2");
    clock.set(kFifthOfMarch + 1);
    log.write('!', "3");
    dir.fs.rename(config.log_file, dir.file("vorelin.log.2"));
    log.write('!', "4");
    log.look_at_name_again();
    log.write('!', "5");
    EXPECT_EQ(texts(dir.read("vorelin.log.1")), "1\n2\n");
    EXPECT_EQ(texts(dir.read("vorelin.log.2")), "3\n4\n");
    EXPECT_EQ(texts(dir.read("vorelin.log")), "5\n");
    EXPECT_EQ(console.error_text(), "");
}

TEST_F(LogFixture, MaskFiltersAndKeepsDecorationPending) {
    // Only '!' is enabled. The '^' line is dropped before the prefix and suffix are used up, so
    // they go round "boom", and "plain" gets none.
    config.log_mask = 0x0001;
    log.pending_prefix = "[";
    log.pending_suffix = "]";
    log.write('^', "Nothing to do");
    EXPECT_FALSE(dir.exists("vorelin.log"));
    EXPECT_EQ(log.pending_prefix, "[");
    log.write('!', "boom");
    log.write('!', "plain");
    // Offset 23 is where the empty path stands, so the comparison starts with the space that
    // follows it.
    EXPECT_EQ(dir.read("vorelin.log").substr(23), " [boom]\r\n! 05 Mar 09:07:03 VRLN  plain\r\n");
    EXPECT_EQ(console.text(), "Error : [boom]\nError : plain\n");
}

TEST_F(LogFixture, LevelTableAndUnknownLevel) {
    const std::pair<char, const char*> words[] = {
        {'!', "Error"},     {'^', "Warning"}, {'-', "User"},  {'#', "Netmail"},  {'+', "BSO"},
        {'&', "Semaphore"}, {'%', "File"},    {'~', "Debug"}, {'@', "External"}, {'?', "Unknown"},
    };
    // The bit doubles from 0x0001 for '!' to 0x0200 for '?', the tenth entry, so the order of the
    // table is part of the check.
    uint16_t bit = 1;
    for (const auto& [level, word] : words) {
        EXPECT_EQ(log_levels::level_bit(level), bit) << level;
        EXPECT_STREQ(log_levels::level_word(level), word);
        bit = static_cast<uint16_t>(bit << 1);
    }
    config.log_mask = 0x0200;
    log.write('?', "odd");
    log.write('!', "not written");
    EXPECT_EQ(console.text(), "Unknown : odd\n");
}

TEST_F(LogFixture, QuietWritesTheFileOnlyAndProgressLineIsEnded) {
    // The pending line is ended by one line feed before the echo, and the flag is cleared so that
    // later output adds no further one.
    log.progress_line = true;
    log.write('~', "Scaning : x");
    EXPECT_EQ(console.text(), "\nDebug : Scaning : x\n");
    EXPECT_FALSE(log.progress_line);

    log.quiet = true;
    log.write('!', "quiet");
    EXPECT_EQ(console.text(), "\nDebug : Scaning : x\n");
    EXPECT_NE(dir.read("vorelin.log").find("quiet\r\n"), std::string::npos);
}

// Here the first write itself meets the bad path, without an opening check before it. The fatal
// text appears although the log is quiet, since quiet holds back only the echo of lines.
TEST_F(LogFixture, UnusableLogFileEndsTheRunWithSeven) {
    config.log_file = dir.file("no/such/dir/vorelin.log");
    log.quiet = true;
    log.progress_line = true;
    try {
        log.write('!', "x");
        FAIL() << "expected the run to end";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, 7);
    }
    EXPECT_EQ(console.text(), "\nFatal : Can't Open/Create Log File " + config.log_file + "\n");

    // The failed open never marked the log as opened, so a line that was recorded would end the
    // run again.
    config.log_mask = 0;  // nothing enabled: the file is never opened
    EXPECT_NO_THROW(log.write('!', "x"));
}

}  // namespace

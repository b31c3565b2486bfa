/*
 * Takes the flag in a fresh temporary directory and checks the result, the console text and what
 * is left on the disk, both when another run holds or replaces the flag and when something else
 * stands at its name. Contention is staged within one process, which works because the lock
 * belongs to the open file and not to the process. For the race, a wrapper swaps the flag between
 * the open and the lock inside take_busy_flag.
 */
#include "common/busy_flag.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/process_identity.h"
#include "testing/file_system_wrapper.h"
#include "testing/string_console.h"
#include "tests/support/held_flag.h"
#include "tests/support/scoped_chdir.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::OpenMode;

// Passes everything to the disk; after the first open of an existing flag,
// the run that held it ends (removes it) and another run makes and holds a
// new one, before the lock is tried: the lock then holds a file that is no
// longer the flag.
class ReplacedFlagFileSystem final : public testkit::FileSystemWrapper {
public:
    ReplacedFlagFileSystem() : FileSystemWrapper(platform::posix_file_system()) {}

    platform::Result<std::unique_ptr<platform::File>> open(const std::string& path,
                                                           OpenMode mode) override {
        auto file = base().open(path, mode);
        // The swap comes after the base open, so the caller gets the removed file: its lock
        // succeeds, but still_named fails and the loop starts over. replaced_ limits this to one
        // swap; the second round then opens the new flag, finds it locked by HeldFlag and reports
        // busy.
        if (path == kBusyFlagFile && mode == OpenMode::read_regular && file && !replaced_) {
            base().remove(path);
            platform::write_whole_file(base(), path, "new run");
            replaced_ = std::make_unique<testsupport::HeldFlag>(path);
        }
        return file;
    }

private:
    std::unique_ptr<testsupport::HeldFlag> replaced_;
};

struct BusyFlagTest : ::testing::Test {
    testsupport::TempDir dir;
    // The flag's name is relative, so the test must run inside dir. Declared after dir, this is
    // destroyed first, leaving the directory before it is removed.
    testsupport::ScopedChdir here{dir.path()};
    testkit::StringConsole console;
    platform::FileSystem& fs = platform::posix_file_system();
};

TEST_F(BusyFlagTest, ATakenFlagIsHeldUntilItsFileCloses) {
    BusyFlag flag = take_busy_flag(fs, console);
    ASSERT_EQ(flag.result, BusyFlagResult::taken);
    ASSERT_NE(flag.held, nullptr);
    EXPECT_EQ(dir.read("vorelin.bsy"), own_busy_flag_text());
    testkit::StringConsole second_console;
    EXPECT_EQ(take_busy_flag(fs, second_console).result, BusyFlagResult::busy);
    EXPECT_EQ(dir.read("vorelin.bsy"), own_busy_flag_text());
    // The name goes while the lock still stands. Closing first would leave an unlocked flag that
    // another run could take for stale.
    release_busy_flag(fs);
    flag.held.reset();
    EXPECT_FALSE(dir.exists("vorelin.bsy"));
    EXPECT_EQ(console.text() + second_console.text(), "");
}

// The flag of this very process, not held: stale, though its process runs.
TEST_F(BusyFlagTest, AnUnheldFlagIsStaleWhateverItHolds) {
    dir.write("vorelin.bsy", own_busy_flag_text());
    BusyFlag flag = take_busy_flag(fs, console);
    EXPECT_EQ(flag.result, BusyFlagResult::taken);
    EXPECT_EQ(console.text(), "Removing stale vorelin.bsy: no run holds it (process " +
                                  std::to_string(platform::current_process_id()) + " on " +
                                  platform::host_name() + ")\n");
}

TEST_F(BusyFlagTest, AFlagReplacedBeforeTheLockIsLookedAtAgain) {
    dir.write("vorelin.bsy", "old run");
    ReplacedFlagFileSystem racing;
    const BusyFlag flag = take_busy_flag(racing, console);
    EXPECT_EQ(flag.result, BusyFlagResult::busy);
    EXPECT_EQ(flag.held, nullptr);
    EXPECT_EQ(console.text(), "");
    EXPECT_EQ(dir.read("vorelin.bsy"), "new run");
}

TEST_F(BusyFlagTest, WhatIsNoFileIsSaidAndLeftAlone) {
    const struct Case {
        const char* what;
        void (*plant)();
    } cases[] = {
        {"a directory", [] { std::filesystem::create_directory("vorelin.bsy"); }},
        {"a symbolic link", [] { std::filesystem::create_symlink("elsewhere", "vorelin.bsy"); }},
        {"not a regular file", [] { ASSERT_EQ(::mkfifo("vorelin.bsy", 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant();
        const BusyFlag flag = take_busy_flag(fs, console);
        EXPECT_EQ(flag.result, BusyFlagResult::not_a_file);
        EXPECT_EQ(flag.problem, std::string("vorelin.bsy is ") + c.what +
                                    ", not a busy flag; remove it so that runs can start");
        // symlink_status looks at the link itself; the planted link dangles, so following it would
        // report nothing there.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status("vorelin.bsy")));
        EXPECT_FALSE(dir.exists("elsewhere"));
        std::filesystem::remove("vorelin.bsy");
    }
    EXPECT_EQ(console.text(), "");
}

}  // namespace

/*
 * Drives wait_and_hold_busy_system in a temporary directory on the disk, while a scripted clock
 * and a file system wrapper play the mailer's part. A test first sets up the flag files and the
 * clock's on_sleep callback and then calls hold(). The wait calls back into the clock at each
 * poll, and that is where a flag disappears or time moves on. File calls go from the tracker
 * through FaultFileSystem to RacingFileSystem and on to the disk, so either layer can upset the
 * creation of the flag. Results are read from the sleep count, the files and the log.
 */
#include "tracker/delivery/busy_wait.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/fault_file_system.h"
#include "tests/support/node_dir.h"

namespace {

using Lines = std::vector<std::string>;

// A clock whose sleeps let a test act as the mailer, and move time on.
class MailerClock final : public platform::Clock {
public:
    std::time_t now() override { return time; }
    platform::LocalTime local(std::time_t t) override { return utc.local(t); }
    void sleep_one_millisecond() override {
        // Count and time move before the callback runs, so on_sleep(n) sees the state after the
        // nth sleep; a flag removed at n == 25 ends the wait with sleeps at 25.
        ++sleeps;
        time += seconds_per_sleep;
        if (on_sleep)
            on_sleep(sleeps);
    }

    std::time_t time = 1772698023;
    // At 0 the time stands still, so the limit in minutes is out of reach however often the wait
    // sleeps.
    std::time_t seconds_per_sleep = 0;
    int sleeps = 0;
    std::function<void(int)> on_sleep;

private:
    platform::FixedClock utc{0};
};

// The mailer takes the flag between our look and our create.
class RacingFileSystem final : public platform::FileSystem {
public:
    explicit RacingFileSystem(platform::FileSystem& base) : base_(base) {}
    int last_error() const override { return base_.last_error(); }
    std::unique_ptr<platform::File> open(const std::string& path,
                                         platform::OpenMode mode) override {
        if (races_left > 0 && mode == platform::OpenMode::create_exclusive) {
            // One race spoils one create: the file made here makes the exclusive open below fail
            // because it exists, and the next attempt goes through once that file is gone.
            --races_left;
            if (auto mailer = base_.open(path, platform::OpenMode::create_truncate))
                mailer->close();
        }
        return base_.open(path, mode);
    }
    bool link(const std::string& f, const std::string& t) override { return base_.link(f, t); }
    bool rename(const std::string& f, const std::string& t) override { return base_.rename(f, t); }
    bool remove(const std::string& p) override { return base_.remove(p); }
    bool make_directory(const std::string& p) override { return base_.make_directory(p); }
    std::optional<platform::FileInfo> stat(const std::string& p) override { return base_.stat(p); }
    std::optional<platform::FileInfo> link_status(const std::string& p) override {
        return base_.link_status(p);
    }
    bool sync_file_system(const std::string& p) override { return base_.sync_file_system(p); }
    std::optional<std::vector<std::string>> list_directory(const std::string& d) override {
        return base_.list_directory(d);
    }
    int races_left = 0;

private:
    platform::FileSystem& base_;
};

struct BusyWaitTest : ::testing::Test {
    // Order matters: members are built top down, so the directory exists before `here` enters it,
    // and fs, faults, clock and console exist before the tracker that is given them.
    testsupport::NodeDir node;
    testsupport::ScopedChdir here{node.path()};
    RacingFileSystem fs{platform::posix_file_system()};
    platform::FaultFileSystem faults{fs};
    MailerClock clock;
    platform::StringConsole console;
    Tracker tracker{platform::Env{faults, clock, platform::posix_program_starter(), console}};
    const NetAddress system{2, 5020, 1, 0};
    const std::string flag = "outbound/139c0001.bsy";

    BusyWaitTest() {
        tracker.config.record = node.config;
        tracker.config.domains = node.domains;
        tracker.log.quiet = true;
        std::filesystem::create_directory("outbound");
    }

    bool hold(BusySystemHold& h) { return wait_and_hold_busy_system(tracker, system, "", h); }
    bool exists(const std::string& name) const { return std::filesystem::exists(name); }
    // Reads a missing log file as no lines, which lets a test expect that nothing was logged.
    Lines log() const { return node.exists("vorelin.log") ? node.log_lines() : Lines{}; }
};

TEST_F(BusyWaitTest, AFreeSystemIsHeldAtOnceAndReleased) {
    BusySystemHold h;
    ASSERT_TRUE(hold(h));
    EXPECT_EQ(clock.sleeps, 0);
    EXPECT_TRUE(h.held());
    EXPECT_TRUE(exists(flag));
    h.release();
    EXPECT_FALSE(exists(flag));
}

// The mailer's flag goes away while we wait; then the flag is ours.
TEST_F(BusyWaitTest, WaitsUntilTheMailersFlagIsGone) {
    for (const char* mailer_flag : {"outbound/139c0001.bsy", "outbound/139c0001.csy"}) {
        node.write(mailer_flag, "");
        clock.sleeps = 0;
        clock.on_sleep = [&](int n) {
            if (n == 25)
                std::filesystem::remove(node.path() / mailer_flag);
        };
        // Lives for one round of the loop, so its destructor frees the flag before the next round
        // writes the mailer's.
        BusySystemHold h;
        ASSERT_TRUE(hold(h)) << mailer_flag;
        EXPECT_EQ(clock.sleeps, 25);
        EXPECT_TRUE(exists(flag));
    }
    EXPECT_FALSE(exists(flag)) << "each hold released its flag at its end";
    EXPECT_EQ(log(), Lines{});
}

// The mailer creates the flag between our test and our create: the flag is
// the mailer's, and we wait on instead of taking it over.
TEST_F(BusyWaitTest, WhenTheMailerWinsTheRaceTheWaitGoesOn) {
    fs.races_left = 1;
    clock.on_sleep = [&](int n) {
        EXPECT_TRUE(exists(flag)) << "the mailer's flag is left alone";
        if (n == 3)
            std::filesystem::remove(node.path() / flag);
    };
    BusySystemHold h;
    ASSERT_TRUE(hold(h));
    EXPECT_EQ(clock.sleeps, 3);
    EXPECT_TRUE(h.held());
}

TEST_F(BusyWaitTest, AFlagThatStaysIsGivenUpAfterTheLimit) {
    node.write("outbound/139c0001.csy", "");
    clock.seconds_per_sleep = 1;
    BusySystemHold h;
    EXPECT_FALSE(hold(h));
    EXPECT_FALSE(h.held());
    // One second per sleep makes 10 * 60 = 600 sleeps up to the limit.
    EXPECT_EQ(clock.sleeps, kBusyWaitLimitMinutes * 60);
    EXPECT_FALSE(exists(flag));
    EXPECT_TRUE(exists("outbound/139c0001.csy"));
    const std::string gave_up =
        "!  Busy flag outbound/139c0001.csy still there after 10 minutes, gave up waiting";
    EXPECT_EQ(log(), Lines{gave_up});

    // The next action for the system in this run does not wait again...
    clock.sleeps = 0;
    EXPECT_FALSE(hold(h));
    EXPECT_EQ(clock.sleeps, 0);
    EXPECT_EQ(log(), (Lines{gave_up, gave_up}));
    // ...but takes the system once the flag is gone.
    std::filesystem::remove("outbound/139c0001.csy");
    EXPECT_TRUE(hold(h));
}

TEST_F(BusyWaitTest, AFlagThatCannotBeCreatedIsNotPretendedToBeHeld) {
    // Confines the fault to the flag: the log can still be written, and the first open of the .bsy
    // file is the one that fails.
    faults.only_paths_containing(".bsy");
    faults.fail_nth(platform::FsOp::open, 1);
    BusySystemHold h;
    EXPECT_FALSE(hold(h));
    EXPECT_FALSE(h.held());
    EXPECT_EQ(log(), (Lines{"!  Can't create outbound/139c0001.bsy: No such file or directory"}));
}

}  // namespace

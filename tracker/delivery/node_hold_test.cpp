#include "tracker/delivery/node_hold.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/busy_flag.h"
#include "testing/fault_file_system.h"
#include "testing/file_system_wrapper.h"
#include "testing/fixed_clock.h"
#include "testing/memory_node.h"
#include "testing/string_console.h"
#include "tests/support/tracker_fixture.h"
#include "tracker/delivery/busy_flags.h"
#include "tracker/state/durable_batch.h"
#include "tracker/state/tracker.h"

namespace {

using Lines = std::vector<std::string>;

// A clock whose sleeps let a test act as the mailer, and move time on.
class MailerClock final : public platform::Clock {
public:
    explicit MailerClock(std::time_t start) : time(start) {}
    std::time_t now() override { return time; }
    platform::LocalTime local(std::time_t t) override { return utc.local(t); }
    void sleep_one_millisecond() override {
        ++sleeps;
        time += seconds_per_sleep;
        if (on_sleep)
            on_sleep(sleeps);
    }

    std::time_t time;
    std::time_t seconds_per_sleep = 0;
    int sleeps = 0;
    std::function<void(int)> on_sleep;

private:
    testkit::FixedClock utc{0};
};

// The mailer takes the flag between our look and our create.
class RacingFileSystem final : public testkit::FileSystemWrapper {
public:
    using FileSystemWrapper::FileSystemWrapper;
    platform::Status link(const std::string& f, const std::string& t) override {
        if (races_left > 0) {
            --races_left;
            if (auto mailer = base().open(t, platform::OpenMode::create_truncate))
                mailer->close();
        }
        return base().link(f, t);
    }
    int races_left = 0;
};

// A node whose mailer can race the tracker for a flag.
struct NodeWithRacingMailer : testkit::MemoryNode {
    RacingFileSystem racing{fs};
    platform::FileSystem& file_system() { return racing; }
};

struct NodeHoldTest : ::testing::Test,
                      testkit::TrackerFixtureOn<NodeWithRacingMailer, MailerClock> {
    DeliveryMemory memory;
    const NetAddress system{2, 5020, 1, 0};
    const std::string flag = "outbound/139c0001.bsy";

    NodeHoldTest() {
        tracker.config.domains = node.domains;
        tracker.log.quiet = true;
        node.fs.add_directory("outbound");
    }

    OutboundTree tree() { return {tracker.env.fs, tracker.config.domains, tracker.log}; }

    NodeHold hold(bool wait = true) {
        return hold_node_for_batch({tracker.publishing(), tracker.node_flags, clock,
                                    tracker.config.record.busy_wait_minutes},
                                   memory, *outbound_place(tree(), system, ""), "2:5020/1", wait);
    }
    bool exists(const std::string& name) const { return node.exists(name); }
    Lines log() const { return node.exists("vorelin.log") ? node.log_lines() : Lines{}; }
};

// One flag for all the node's writes in a batch, stamped like vorelin.bsy,
// and gone once the batch is durable.
TEST_F(NodeHoldTest, AFreeNodeIsHeldForTheWholeBatchAndReleasedWhenItIsDurable) {
    ASSERT_EQ(hold(), NodeHold::held);
    EXPECT_EQ(clock.sleeps, 0);
    EXPECT_EQ(node.read(flag), own_busy_flag_text());
    node.remove(flag);  // were it taken again, it would be back
    EXPECT_EQ(hold(), NodeHold::held);
    EXPECT_FALSE(exists(flag)) << "the second write of the batch takes no flag";
    node.write(flag, own_busy_flag_text());

    flush_durable_batch(tracker.batch_flush());
    EXPECT_FALSE(exists(flag));
    EXPECT_TRUE(tracker.node_flags.held.empty());
    ASSERT_EQ(hold(), NodeHold::held) << "the next batch takes it again";
    EXPECT_TRUE(exists(flag));
    EXPECT_EQ(log(), Lines{});
}

// Without the busy-flag mode a node the mailer holds is not written and not
// waited for: its mail stays for the next run.
TEST_F(NodeHoldTest, WithoutWaitingANodeTheMailerHoldsIsLeftAlone) {
    for (const char* mailer_flag : {"outbound/139c0001.bsy", "outbound/139c0001.csy"}) {
        node.write(mailer_flag, "4242\n");
        EXPECT_EQ(hold(false), NodeHold::busy) << mailer_flag;
        EXPECT_EQ(node.read(mailer_flag), "4242\n") << "the mailer's flag is left alone";
        node.remove(mailer_flag);
    }
    EXPECT_EQ(clock.sleeps, 0);
    EXPECT_FALSE(exists(flag));
    EXPECT_TRUE(tracker.node_flags.held.empty());
    EXPECT_EQ(log(), (Lines{"^  System 2:5020/1 is busy (outbound/139c0001.bsy), message kept "
                            "for the next run",
                            "^  System 2:5020/1 is busy (outbound/139c0001.csy), message kept "
                            "for the next run"}));
}

// The mailer's flag goes away while we wait; then the flag is ours.
TEST_F(NodeHoldTest, WaitsUntilTheMailersFlagIsGone) {
    for (const char* mailer_flag : {"outbound/139c0001.bsy", "outbound/139c0001.csy"}) {
        node.write(mailer_flag, "");
        clock.sleeps = 0;
        clock.on_sleep = [&](int n) {
            if (n == 25)
                node.remove(mailer_flag);
        };
        ASSERT_EQ(hold(), NodeHold::held) << mailer_flag;
        EXPECT_EQ(clock.sleeps, 25);
        EXPECT_EQ(node.read(flag), own_busy_flag_text());
        flush_durable_batch(tracker.batch_flush());
        EXPECT_FALSE(exists(flag));
    }
    EXPECT_EQ(log(), Lines{});
}

// The mailer creates the flag between our test and our create: the flag is
// the mailer's, and we wait on instead of taking it over.
TEST_F(NodeHoldTest, WhenTheMailerWinsTheRaceTheWaitGoesOn) {
    node.racing.races_left = 1;
    clock.on_sleep = [&](int n) {
        EXPECT_TRUE(exists(flag)) << "the mailer's flag is left alone";
        if (n == 3)
            node.remove(flag);
    };
    ASSERT_EQ(hold(), NodeHold::held);
    EXPECT_EQ(clock.sleeps, 3);
    EXPECT_EQ(node.read(flag), own_busy_flag_text());
}

TEST_F(NodeHoldTest, AFlagThatStaysIsGivenUpAfterTheConfiguredLimit) {
    tracker.config.record.busy_wait_minutes = 3;
    node.write("outbound/139c0001.csy", "");
    clock.seconds_per_sleep = 1;
    EXPECT_EQ(hold(), NodeHold::failed);
    EXPECT_EQ(clock.sleeps, 3 * 60);
    EXPECT_FALSE(exists(flag));
    EXPECT_TRUE(exists("outbound/139c0001.csy"));
    const std::string gave_up =
        "!  Busy flag outbound/139c0001.csy still there after 3 minutes, gave up waiting";
    EXPECT_EQ(log(), Lines{gave_up});

    // The next action for the system in this run does not wait again...
    clock.sleeps = 0;
    EXPECT_EQ(hold(), NodeHold::failed);
    EXPECT_EQ(clock.sleeps, 0);
    EXPECT_EQ(log(), (Lines{gave_up, gave_up}));
    // ...but takes the system once the flag is gone.
    node.remove("outbound/139c0001.csy");
    EXPECT_EQ(hold(), NodeHold::held);
}

TEST_F(NodeHoldTest, AFlagThatCannotBeCreatedOrStampedIsNotPretendedToBeHeld) {
    for (const testkit::FsOp op :
         {testkit::FsOp::open, testkit::FsOp::write, testkit::FsOp::link}) {
        fs.fail_nth(op, 1);
        EXPECT_EQ(hold(), NodeHold::failed) << static_cast<int>(op);
        EXPECT_FALSE(exists(flag)) << "an unstamped flag would outlive a crash";
    }
    EXPECT_TRUE(tracker.node_flags.held.empty());
    const std::string cannot = "!  Can't create outbound/139c0001.bsy: Input/output error";
    EXPECT_EQ(log(), (Lines{cannot, cannot, cannot}));
}

// A flag this run's script set is ours to write under, and the script's to
// remove: the batch leaves it standing.
TEST_F(NodeHoldTest, UnderAFlagTheScriptSetTheNodeIsWrittenAndTheFlagStays) {
    busy_set(tree(), tracker.node_flags, system, "");
    ASSERT_EQ(hold(false), NodeHold::held);
    flush_durable_batch(tracker.batch_flush());
    EXPECT_TRUE(exists(flag));
    busy_clear(tree(), tracker.node_flags, system, "");
    node.write(flag, "");  // a later one is somebody else's
    EXPECT_EQ(hold(false), NodeHold::busy);
}

// The flag the batch holds is no busy system for BUSYSYSTEMCHECK; the
// mailer's .csy beside it is.
TEST_F(NodeHoldTest, TheBatchsOwnFlagIsNoBusySystem) {
    ASSERT_EQ(hold(), NodeHold::held);
    EXPECT_FALSE(busy_test(tree(), tracker.node_flags, system, ""));
    node.write("outbound/139c0001.csy", "");
    EXPECT_TRUE(busy_test(tree(), tracker.node_flags, system, ""));
    flush_durable_batch(tracker.batch_flush());
    node.remove("outbound/139c0001.csy");
    node.write(flag, "");
    EXPECT_TRUE(busy_test(tree(), tracker.node_flags, system, ""));
}

}  // namespace

#include "platform/stop_signals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <ctime>
#include <initializer_list>
#include <optional>

#include "platform/process_identity.h"

namespace platform {
namespace {

TEST(StopSignals, EachSignalIsNotedNotObeyed) {
    catch_stop_signals();
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        clear_stop_request();
        EXPECT_EQ(stop_signal(), 0);
        ASSERT_EQ(raise(signal_number), 0);  // the test would die unless caught
        // raise() returns only after the handler has run, so the note can be read at once.
        EXPECT_EQ(stop_signal(), signal_number);
    }
    // The request is shared by the whole process and would otherwise reach later tests.
    clear_stop_request();
}

TEST(ProcessIdentity, ThisProcessRunsAndAnImpossibleIdDoesNot) {
    EXPECT_TRUE(process_exists(current_process_id()));
    EXPECT_TRUE(process_exists(1)) << "another user's process still runs";
    // Fits into pid_t but lies above the ids Linux gives out, so the answer comes from kill() and
    // not from the range check.
    EXPECT_FALSE(process_exists(99999999));
    EXPECT_FALSE(process_exists(0));
    EXPECT_FALSE(process_exists(-5));
    EXPECT_FALSE(host_name().empty());
}

// The first process started before this one, and this one before now;
// there is no start for a process that does not run.
TEST(ProcessIdentity, AProcessStartedBeforeTheProcessesItStarted) {
    const std::optional<std::time_t> first = process_start_time(1);
    const std::optional<std::time_t> self = process_start_time(current_process_id());
    ASSERT_TRUE(first && self);
    EXPECT_LE(*first, *self);
    EXPECT_LE(*self, std::time(nullptr));
    EXPECT_GT(*self, std::time(nullptr) - 24 * 3600) << "a test does not run for a day";
    EXPECT_FALSE(process_start_time(99999999));
    EXPECT_FALSE(process_start_time(0));
}

}  // namespace
}  // namespace platform

/*
 * Raises real stop signals to see that they are only noted, and asks about process ids that must
 * or cannot be running.
 */
#include "platform/stop_signals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <initializer_list>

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

}  // namespace
}  // namespace platform

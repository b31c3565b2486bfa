// A tracker working in a node held in memory, as unit tests run it: the
// clock stands at 5 March 2026, 08:07:03 UTC, the console is kept in a
// string, and the configuration is the node's as the tracker holds it after
// loading. Tests that need more of the run set it up themselves.
#ifndef VORELIN_TESTING_TRACKER_FIXTURE_H
#define VORELIN_TESTING_TRACKER_FIXTURE_H

#include <ctime>

#include "platform/env.h"
#include "testing/fixed_clock.h"
#include "testing/memory_node.h"
#include "testing/string_console.h"
#include "tracker/state/tracker.h"

namespace testkit {

inline constexpr std::time_t kFifthOfMarch = 1772698023;

struct TrackerFixture {
    MemoryNode node;
    FixedClock clock{kFifthOfMarch};
    StringConsole console;
    Tracker tracker{platform::Env{node.fs, clock, platform::posix_program_starter(), console}};

    TrackerFixture() { tracker.config.record = node.config; }
};

}  // namespace testkit

#endif

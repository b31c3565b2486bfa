// A tracker working in a fresh node directory, as tests run it in-process:
// the directory is the current one, the clock stands at 5 March 2026,
// 08:07:03 UTC, and the console is kept in a string.
#ifndef VORELIN_TESTS_SUPPORT_TRACKER_IN_NODE_H
#define VORELIN_TESTS_SUPPORT_TRACKER_IN_NODE_H

#include "platform/env.h"
#include "testing/fixed_clock.h"
#include "testing/string_console.h"
#include "tests/support/node_dir.h"
#include "tracker/state/tracker.h"

namespace testsupport {

inline constexpr std::time_t kFifthOfMarch = 1772698023;

struct TrackerInNode {
    NodeDir node;
    ScopedChdir here{node.path()};
    testkit::FixedClock clock{kFifthOfMarch};
    testkit::StringConsole console;
    Tracker tracker{platform::Env{platform::posix_file_system(), clock,
                                  platform::posix_program_starter(), console}};

    // The node's configuration as the tracker holds it after loading.
    TrackerInNode() { tracker.config.record = node.config; }
};

}  // namespace testsupport

#endif

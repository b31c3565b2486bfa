// A tracker working in a node, as unit tests run it: the node is held in
// memory unless a test names another kind, the tracker reaches it through a
// fault layer the test can arm, the clock stands at 5 March 2026, 08:07:03
// UTC until the test sets it (a test that needs a clock of its own names
// its kind, made from that time), the console is kept in a string, and the
// configuration is the node's as the tracker holds it after loading. Tests
// that need more of the run set it up themselves; a test of several runs in
// one node (one stopped, the next) takes a tracker for each.
#ifndef VORELIN_TESTS_SUPPORT_TRACKER_FIXTURE_H
#define VORELIN_TESTS_SUPPORT_TRACKER_FIXTURE_H

#include <ctime>
#include <memory>

#include "platform/env.h"
#include "testing/fault_file_system.h"
#include "testing/fixed_clock.h"
#include "testing/memory_node.h"
#include "testing/string_console.h"
#include "tracker/state/tracker.h"

namespace testkit {

inline constexpr std::time_t kFifthOfMarch = 1772698023;

template <class Node, class Clock = FixedClock>
struct TrackerFixtureOn {
    Node node;
    FaultFileSystem fs{node.file_system()};
    Clock clock{kFifthOfMarch};
    StringConsole console;
    Tracker tracker{platform::Env{fs, clock, platform::posix_program_starter(), console}};

    TrackerFixtureOn() { tracker.config.record = node.config; }

    // Another run in the same node, through `through` (a run stopped by a
    // fault layer of its own, the real file system, ...) with the fixture's
    // clock and console and the node's configuration: each run has a
    // tracker of its own.
    std::unique_ptr<Tracker> another_run(platform::FileSystem& through) {
        auto run = std::make_unique<Tracker>(
            platform::Env{through, clock, platform::posix_program_starter(), console});
        run->config.record = node.config;
        return run;
    }
};

using TrackerFixture = TrackerFixtureOn<MemoryNode>;

}  // namespace testkit

#endif

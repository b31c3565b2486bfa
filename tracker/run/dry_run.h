// The seams of a dry run (/N): a file system that keeps every change in
// memory and a program starter that starts nothing, both telling on the
// console what the run would do; the log's lines go to the console too.
// Everything above the seams runs as in a real run.
#ifndef VORELIN_TRACKER_RUN_DRY_RUN_H
#define VORELIN_TRACKER_RUN_DRY_RUN_H

#include "platform/dry_run_file_system.h"
#include "platform/dry_run_program_starter.h"
#include "platform/env.h"
#include "tracker/state/tracker.h"

class DryRun {
public:
    explicit DryRun(platform::Env real);
    DryRun(const DryRun&) = delete;
    DryRun& operator=(const DryRun&) = delete;

    // The surroundings the run works in: the real clock and console.
    platform::Env env() { return platform::Env{fs_, real_.clock, starter_, real_.console}; }

    // Shows the changes and the log's lines through the tracker's console.
    void show_through(Tracker& tracker);
    // Says that the run changes nothing, once the command line is accepted.
    void announce();
    // Tells the changes still waiting and how many there were.
    void finish();
    // Says that the journal at `path` would be written: SQLite writes it
    // past the seams, so a dry run leaves it alone.
    void tell_journal(const std::string& path);

private:
    platform::Env real_;
    platform::DryRunFileSystem fs_;
    platform::DryRunProgramStarter starter_;
    Tracker* tracker_ = nullptr;
    bool announced_ = false;
};

#endif

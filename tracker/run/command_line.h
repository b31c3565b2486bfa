// The tracker's command line: /H, /Q, /F mask, /S script, /U from to, /N
// (dry run) and /T (trace). The first pass checks it and sets quiet mode
// before anything is loaded; the second applies the options once the
// configuration is in. /N and /T choose how the run is set up, before
// either pass.
#ifndef VORELIN_TRACKER_RUN_COMMAND_LINE_H
#define VORELIN_TRACKER_RUN_COMMAND_LINE_H

#include <string>
#include <vector>

#include "tracker/run/floor_memories.h"
#include "tracker/state/tracker.h"

enum CommandLineOption {
    kOptionHelp = 1,
    kOptionQuiet = 2,
    kOptionMask = 3,
    kOptionScript = 4,
    kOptionUnpack = 5,
    kOptionDryRun = 6,
    kOptionTrace = 7
};

struct RunModes {
    bool dry_run = false;  // /N: show every change instead of making it
    bool trace = false;    // /T: show every script line as it runs
};

// The modes the line asks for; the values of /F, /S and /U are never taken
// for options. Checking the line is the first pass's work.
RunModes run_modes(const std::vector<std::string>& args);

extern const char kUsageText[];

// Prints the usage and ends with 0 for /H; ends with 3 for an argument that
// is not an option, an option without its values, or a value too long for
// its field. Sets the quiet flag.
void check_command_line(Tracker& tracker, const std::vector<std::string>& args);

// Applies /F, /S and /U in their order; the last /F and /S win. /U
// remembers its packets in the journal when the run keeps one, so the
// journal is open before.
void apply_command_line(Tracker& tracker, FloorMemories& memories,
                        const std::vector<std::string>& args);

#endif

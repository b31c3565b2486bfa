// What the runner tells whoever keeps an account of the actions taken on
// each message (the journal): the command, where in which script it stands,
// and whether what was to carry the message was written. Asked first
// whether it cares, so that lines nobody records cost nothing.
#ifndef VORELIN_TRACKER_STATE_OUTCOME_LISTENER_H
#define VORELIN_TRACKER_STATE_OUTCOME_LISTENER_H

#include <cstddef>
#include <string>

#include "common/command_table.h"

struct CommandOutcome {
    Command command;
    const std::string& keyword;  // as the script wrote it
    const std::string& script_file;
    size_t line_number;     // in the file, from 1
    std::string arguments;  // as written, macros unexpanded
    bool failed = false;    // what was to carry the message was not written
};

class OutcomeListener {
public:
    virtual ~OutcomeListener() = default;
    virtual bool records(Command command) const = 0;
    virtual void command_done(const CommandOutcome& outcome) = 0;
};

#endif

// What the script floor keeps from one message to the next within a run:
// the scripts as last read, who watches them run, who hears what their
// actions came to, and the note of the missing node index. The roof owns it and hands it to the
// runner and to the script commands when their families register.
#ifndef VORELIN_TRACKER_SCRIPT_SCRIPT_MEMORY_H
#define VORELIN_TRACKER_SCRIPT_SCRIPT_MEMORY_H

#include <string>

#include "tracker/script/script_cache.h"
#include "tracker/script/script_observer.h"
#include "tracker/state/outcome_listener.h"

struct ScriptMemory {
    // The scripts as last read, looked at again before each use.
    ScriptCache scripts;
    // Watches every script line when the run is traced; none otherwise.
    ScriptObserver* observer = nullptr;
    // Hears the outcome of the actions when the run keeps a journal.
    OutcomeListener* listener = nullptr;
    // The message for which a listing test last reported the missing node
    // index; it is said once per message.
    std::string index_missing_reported_for;
};

#endif

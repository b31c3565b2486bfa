// What the script floor keeps from one message to the next within a run.
// The roof owns it and hands it to the script commands when their families
// register.
#ifndef VORELIN_TRACKER_SCRIPT_SCRIPT_MEMORY_H
#define VORELIN_TRACKER_SCRIPT_SCRIPT_MEMORY_H

#include <string>

struct ScriptMemory {
    // The message for which a listing test last reported the missing node
    // index; it is said once per message.
    std::string index_missing_reported_for;
};

#endif

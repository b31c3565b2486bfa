// What each floor keeps from one message to the next within a run, owned
// by the roof for the run and handed to the floor's command families when
// they register.
#ifndef VORELIN_TRACKER_RUN_FLOOR_MEMORIES_H
#define VORELIN_TRACKER_RUN_FLOOR_MEMORIES_H

#include "tracker/analysis/duplicate_check.h"
#include "tracker/compose/compose_memory.h"
#include "tracker/delivery/delivery_memory.h"
#include "tracker/journal/run_journal.h"
#include "tracker/script/script_memory.h"

struct FloorMemories {
    SeenMsgids seen_msgids;
    ComposeMemory compose;
    ScriptMemory script;
    DeliveryMemory delivery;
    // The journal of the run; none when it keeps none.
    std::unique_ptr<RunJournal> journal;
};

#endif

#include "tracker/run/process_message.h"

#include "tracker/analysis/message_reader.h"
#include "tracker/script/run_script.h"

void process_message(Tracker& t, FloorMemories& memories, const CommandHandlers& handlers) {
    MessageState message;
    if (!analyse_message(t, memories.seen_msgids, message))
        return;
    run_scripts(t, message, handlers);
    close_message(message);
}

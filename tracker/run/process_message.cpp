#include "tracker/run/process_message.h"

#include "common/exit_codes.h"
#include "tracker/analysis/control_lines.h"
#include "tracker/analysis/message_reader.h"
#include "tracker/script/run_script.h"
#include "tracker/state/logged_exit.h"

void process_message(Tracker& t, FloorMemories& memories, const CommandHandlers& handlers) {
    MessageState message;
    try {
        if (!analyse_message(t.env.fs, t.log, t.config, t.message_path, memories.seen_msgids,
                             message))
            return;
    } catch (const SeenMsgidsOutOfMemory&) {
        logged_fatal_exit(t, kTrackerOutOfMemory, kSeenMsgidsOutOfMemory);
    }
    run_scripts(t, message, handlers);
    close_message(message);
}

/*
 * Takes one message through analysis, the scripts and closing; when analysis returns false,
 * neither scripts nor close_message run.
 */
#include "tracker/run/process_message.h"

#include "tracker/analysis/message_reader.h"
#include "tracker/run/command_registry.h"
#include "tracker/script/run_script.h"

void process_message(Tracker& t) {
    MessageState message;
    if (!analyse_message(t, message))
        return;
    run_scripts(t, message, registered_command_handlers());
    close_message(message);
}

#include "tracker/run/process_message.h"

#include "tracker/analysis/message_reader.h"
#include "tracker/script/run_script.h"

void process_message(Tracker& t) {
    MessageState message;
    if (!analyse_message(t, message))
        return;
    run_scripts(t, message);
    close_message(message);
}

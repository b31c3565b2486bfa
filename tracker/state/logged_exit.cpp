#include "tracker/state/logged_exit.h"

#include "common/fatal_exit.h"
#include "tracker/state/durable_batch.h"

void logged_fatal_exit(Tracker& t, int code, const std::string& text) {
    t.log.write('!', text);
    // The mail already handed on leaves its old place while the busy flag
    // still keeps other runs away; should that fail here (memory may be
    // short), the scan loop tries again on its way out.
    try {
        flush_durable_batch(t.batch_flush());
    } catch (...) {
    }
    // A line break the log text carries is no part of the reason.
    std::string reason = text;
    while (!reason.empty() && reason.back() == '\n')
        reason.pop_back();
    fatal_exit(t.env.fs, code, {reason, t.log.echoes('!')});
}

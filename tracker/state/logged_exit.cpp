#include "tracker/state/logged_exit.h"

#include "common/fatal_exit.h"

void logged_fatal_exit(Tracker& t, int code, const std::string& text) {
    t.log.write('!', text);
    // A line break the log text carries is no part of the reason.
    std::string reason = text;
    while (!reason.empty() && reason.back() == '\n')
        reason.pop_back();
    fatal_exit(t.env.fs, code, {reason, t.log.echoes('!')});
}

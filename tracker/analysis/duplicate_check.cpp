#include "tracker/analysis/duplicate_check.h"

#include <new>

#include "common/exit_codes.h"
#include "common/fatal_exit.h"
#include "tracker/state/logged_exit.h"

bool seen_before(Tracker& t, std::string_view msgid_line) {
    try {
        return !t.seen_msgids.insert(std::string(msgid_line)).second;
    } catch (const std::bad_alloc&) {
        logged_fatal_exit(t, kTrackerOutOfMemory, "Not Enough memmory to add dupe base record\n");
    }
}

#include "tracker/analysis/duplicate_check.h"

#include <new>

#include "common/fatal_exit.h"

bool seen_before(Tracker& t, const std::string& msgid_line) {
    try {
        return !t.seen_msgids.insert(msgid_line).second;
    } catch (const std::bad_alloc&) {
        t.log.write('!', "Not Enough memmory to add dupe base record\n");
        fatal_exit(t.env.fs, 2);
    }
}

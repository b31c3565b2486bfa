/*
 * Looks up and keeps a MSGID line in one insertion.
 */
#include "tracker/analysis/duplicate_check.h"

bool seen_before(SeenMsgids& seen, std::string_view msgid_line) {
    return !seen.insert(std::string(msgid_line)).second;
}

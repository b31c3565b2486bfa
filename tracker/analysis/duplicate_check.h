// The run's duplicate check: every MSGID control line is kept, and a line
// equal to one kept before (byte for byte) marks a duplicate. Only lines of
// this run count; nothing is carried over to the next run.
#ifndef VORELIN_TRACKER_ANALYSIS_DUPLICATE_CHECK_H
#define VORELIN_TRACKER_ANALYSIS_DUPLICATE_CHECK_H

#include <string>
#include <string_view>
#include <unordered_set>

// Every MSGID control line seen in this run, whole: a later equal line
// marks its message as a duplicate. Grows for the run, never emptied.
using SeenMsgids = std::unordered_set<std::string>;

// True when `msgid_line` is in `seen`; otherwise keeps it there. Throws
// std::bad_alloc when memory for keeping it runs out.
bool seen_before(SeenMsgids& seen, std::string_view msgid_line);

#endif

// The journal's reads for a person: messages found by MSGID, names,
// subject and arrival time, each with its actions, and the last runs with
// their counts. The viewer asks; the tracker never needs these.
#ifndef VORELIN_FORMATS_JOURNAL_QUERIES_H
#define VORELIN_FORMATS_JOURNAL_QUERIES_H

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "formats/journal.h"

struct JournalSearch {
    std::optional<std::string> msgid;  // occurs in the MSGID text
    std::optional<std::string> text;   // occurs in a name or the subject, ASCII case ignored
    std::optional<int64_t> since;      // arrived at or after
    std::optional<int64_t> before;     // arrived before
    // What SQL cannot tell (address masks); every found message passes when empty.
    std::function<bool(const JournalMessage&)> also;
    size_t limit = 50;
};

struct FoundMessage {
    int64_t id = 0;
    JournalMessage message;  // with its actions in their order
};

// The newest first. Nothing, with `error` set, when SQLite fails.
std::optional<std::vector<FoundMessage>> find_journal_messages(JournalFile& journal,
                                                               const JournalSearch& search,
                                                               std::string& error);

// The last `count` runs, the newest first, each with its counts per command.
std::optional<std::vector<JournalRun>> last_journal_runs(JournalFile& journal, size_t count,
                                                         std::string& error);

#endif

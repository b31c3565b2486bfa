// The journal's reads for a person: messages found by MSGID, names,
// subject and arrival time, each with its actions, and the last runs with
// their counts. The viewer asks; the tracker never needs these.
#ifndef VORELIN_FORMATS_JOURNAL_QUERIES_H
#define VORELIN_FORMATS_JOURNAL_QUERIES_H

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/journal.h"
#include "platform/file_system.h"

// The journal opened for reading only. Nothing beside it is created: SQLite
// would otherwise leave its -shm and -wal files next to a journal that no
// run holds open (the tracker removes them when it closes). With no -wal
// file every committed write is in the journal itself, which is then read
// as it stands; with one, a run holds it or stopped, and SQLite reads its
// writes through the files that are there.
class JournalReader {
public:
    static std::unique_ptr<JournalReader> open(platform::FileSystem& fs, const std::string& path,
                                               std::string& error);
    ~JournalReader();
    JournalReader(const JournalReader&) = delete;
    JournalReader& operator=(const JournalReader&) = delete;
    sqlite3* handle() const { return db_; }

private:
    explicit JournalReader(sqlite3* db) : db_(db) {}
    sqlite3* db_ = nullptr;
};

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
std::optional<std::vector<FoundMessage>> find_journal_messages(JournalReader& journal,
                                                               const JournalSearch& search,
                                                               std::string& error);

// The last `count` runs, the newest first, each with its counts per command.
std::optional<std::vector<JournalRun>> last_journal_runs(JournalReader& journal, size_t count,
                                                         std::string& error);

#endif

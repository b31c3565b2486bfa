// The journal's reads for a person: messages found by MSGID, names,
// subject and arrival time, each with its actions, the last runs with
// their counts, and the sums a status page draws (hand-overs per link,
// messages per day, the addresses seen, what a run kept). The viewer asks;
// the tracker never needs these.
#ifndef VORELIN_FORMATS_JOURNAL_QUERIES_H
#define VORELIN_FORMATS_JOURNAL_QUERIES_H

#include <array>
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

// How often each link was handed mail by one command: the messages that
// arrived since each of three times, oldest window last.
struct JournalLinkCount {
    std::string node;  // the action's node, else the message's destination
    std::string command;
    std::array<int64_t, 3> counts{};
};

// PACK, PACKPKT, MAKEPKT, BOUNCE and FORWARD done for messages that arrived
// at or after since[i], per node and command; `since` runs from the
// newest time to the oldest, and only messages since the oldest are read.
std::optional<std::vector<JournalLinkCount>> journal_link_counts(
    JournalReader& journal, const std::array<int64_t, 3>& since, std::string& error);

struct JournalDayCount {
    int64_t day = 0;  // days since 1970 of the local date
    int64_t messages = 0;
};

// Messages per local day, the days in order; `utc_offset` is the seconds
// east of UTC of the local time the days are told in.
std::optional<std::vector<JournalDayCount>> journal_messages_per_day(JournalReader& journal,
                                                                     int64_t utc_offset,
                                                                     std::string& error);

struct JournalAddressSeen {
    std::string address;
    int64_t as_sender = 0;       // messages from it
    int64_t as_destination = 0;  // messages to it
    int64_t last_arrived = 0;
};

// Every from and to address of the messages that arrived at or after
// `since`, once each, in byte order.
std::optional<std::vector<JournalAddressSeen>> journal_addresses_since(JournalReader& journal,
                                                                       int64_t since,
                                                                       std::string& error);

// The messages of run `run` that it kept because something went wrong: a
// reason noted, or an action that failed; the newest first, with their
// actions, at most `limit`.
std::optional<std::vector<FoundMessage>> kept_journal_messages(JournalReader& journal, int64_t run,
                                                               size_t limit, std::string& error);

#endif

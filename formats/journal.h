// The journal: an SQLite file that remembers every message the tracker took
// up, what each script line did with it, and every run. The tracker writes
// it in step with its durable batches; the viewer reads it. This header is
// the one description of its tables and columns, for both.
//
// Tables (times are seconds since 1970, UTC):
//   runs      id, started, ended (0 while under way), messages, errors,
//             per_second
//   run_counts run, command, count               -- actions per command
//   messages  id, run, batch, arrived, source (the file it came from),
//             msgid (MSGID text), origin (the MSGID's address), from_name,
//             from_address, to_name, to_address, subject, date_field, size,
//             hash (header fields and body, attributes left out),
//             fate (see kFate*), fate_reason, state (see kState*)
//   actions   message, seq, command, script, line, result, target, node,
//             reason
//   packets   path, size, modified, run          -- packets unpacked by /U;
//             modified in nanoseconds since 1970
//   batches   run, batch                         -- durable batches that
//             vorelin.und holds notes of (formats/undo_file.h)
#ifndef VORELIN_FORMATS_JOURNAL_H
#define VORELIN_FORMATS_JOURNAL_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace journal_format {

inline constexpr int kSchemaVersion = 1;  // PRAGMA user_version

inline constexpr char kSchema[] =
    "CREATE TABLE IF NOT EXISTS runs("
    " id INTEGER PRIMARY KEY, started INTEGER NOT NULL, ended INTEGER NOT NULL DEFAULT 0,"
    " messages INTEGER NOT NULL DEFAULT 0, errors INTEGER NOT NULL DEFAULT 0,"
    " per_second REAL NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS run_counts("
    " run INTEGER NOT NULL, command TEXT NOT NULL, count INTEGER NOT NULL,"
    " PRIMARY KEY(run, command));"
    "CREATE TABLE IF NOT EXISTS messages("
    " id INTEGER PRIMARY KEY, run INTEGER NOT NULL, batch INTEGER NOT NULL,"
    " arrived INTEGER NOT NULL, source TEXT NOT NULL, msgid TEXT NOT NULL,"
    " origin TEXT NOT NULL, from_name TEXT NOT NULL, from_address TEXT NOT NULL,"
    " to_name TEXT NOT NULL, to_address TEXT NOT NULL, subject TEXT NOT NULL,"
    " date_field TEXT NOT NULL, size INTEGER NOT NULL, hash TEXT NOT NULL,"
    " fate TEXT NOT NULL, fate_reason TEXT NOT NULL, state TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS messages_arrived ON messages(arrived);"
    "CREATE INDEX IF NOT EXISTS messages_handed ON messages(state) WHERE state='handed';"
    "CREATE TABLE IF NOT EXISTS actions("
    " message INTEGER NOT NULL, seq INTEGER NOT NULL, command TEXT NOT NULL,"
    " script TEXT NOT NULL, line INTEGER NOT NULL, result TEXT NOT NULL,"
    " target TEXT NOT NULL, node TEXT NOT NULL, reason TEXT NOT NULL,"
    " PRIMARY KEY(message, seq)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS packets("
    " path TEXT NOT NULL, size INTEGER NOT NULL, modified INTEGER NOT NULL,"
    " run INTEGER NOT NULL, PRIMARY KEY(path, size, modified));"
    "CREATE TABLE IF NOT EXISTS batches("
    " run INTEGER NOT NULL, batch INTEGER NOT NULL, PRIMARY KEY(run, batch)) WITHOUT ROWID;";

// The indexes of the look-ups of messages seen in earlier runs. Every row
// written costs their upkeep, so a journal has them only while a run asks
// for the look-ups (see JournalFile::keep_lookup_indexes).
inline constexpr char kLookupIndexes[] =
    "CREATE INDEX IF NOT EXISTS messages_msgid ON messages(msgid, origin) WHERE msgid<>'';"
    "CREATE INDEX IF NOT EXISTS messages_hash ON messages(hash) WHERE msgid='';";
inline constexpr char kNoLookupIndexes[] =
    "DROP INDEX IF EXISTS messages_msgid; DROP INDEX IF EXISTS messages_hash;";

// messages.fate: what became of the original.
inline constexpr char kFateErased[] = "erased";
inline constexpr char kFateMoved[] = "moved";
inline constexpr char kFateKept[] = "kept";

// messages.state: "handed" once its hand-overs are durable and its original
// waits to be removed; "done" once that is settled.
inline constexpr char kStateHanded[] = "handed";
inline constexpr char kStateDone[] = "done";

// actions.result
inline constexpr char kResultDone[] = "done";
inline constexpr char kResultFailed[] = "failed";

}  // namespace journal_format

struct JournalRun {
    int64_t id = 0;
    int64_t started = 0;
    int64_t ended = 0;
    int64_t messages = 0;
    int64_t errors = 0;
    double per_second = 0;
    // (command, count) pairs.
    std::vector<std::pair<std::string, int64_t>> counts;
};

struct JournalAction {
    std::string command;
    std::string script;
    int64_t line = 0;
    std::string result = journal_format::kResultDone;
    std::string target;
    std::string node;
    std::string reason;
};

struct JournalMessage {
    int64_t run = 0;
    int64_t batch = 0;
    int64_t arrived = 0;
    std::string source;
    std::string msgid;
    std::string origin;
    std::string from_name;
    std::string from_address;
    std::string to_name;
    std::string to_address;
    std::string subject;
    std::string date_field;
    int64_t size = 0;
    std::string hash;
    std::string fate = journal_format::kFateKept;
    std::string fate_reason;
    std::string state = journal_format::kStateDone;
    std::vector<JournalAction> actions;
};

// A message an earlier run handed over and was about to remove.
struct JournalHandedOver {
    int64_t id = 0;
    int64_t run = 0;
    std::string source;
    std::string fate;  // erased or moved
    std::string hash;
};

// The open journal. Every call answers false (or nothing) with `error` set
// when SQLite fails; the caller decides what that costs.
class JournalFile {
public:
    // Opens or creates the file, in WAL mode, with its tables.
    static std::unique_ptr<JournalFile> open(const std::string& path, std::string& error);
    // Opens an existing file for reading only; nothing is created.
    static std::unique_ptr<JournalFile> open_read_only(const std::string& path, std::string& error);
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    sqlite3* handle() const { return db_; }
    const std::string& error() const { return error_; }

    bool begin();
    bool commit();
    void rollback();

    // Copies what the write-ahead log holds into the file once it has grown
    // past a few megabytes; outside a transaction, where it costs the mail
    // no wait.
    bool checkpoint_if_due();
    static constexpr int kCheckpointPages = 1000;

    // A new run row; its id, or 0.
    int64_t start_run(int64_t started);
    bool finish_run(const JournalRun& run);

    // Writes one message with its actions; its id, or 0.
    int64_t add_message(const JournalMessage& message);
    // Writes `count` messages with their actions, several rows a statement;
    // the id of each in `ids`. Within a transaction.
    bool add_messages(const JournalMessage* messages, size_t count, int64_t* ids);
    bool set_state(int64_t message, const std::string& state, const std::string& fate,
                   const std::string& reason);
    // Every message from `first` to `last` still handed over is done, its
    // fate as written: one statement for a batch whose removals all went.
    bool set_handed_done(int64_t first, int64_t last);

    // Builds the indexes saw_msgid and saw_hash use, or drops them when they
    // are not `wanted`: the look-ups answer the same without them, slower.
    bool keep_lookup_indexes(bool wanted);

    // Is there a message of another run than `run` with this MSGID and
    // origin, or without MSGID and with this hash, that arrived at or
    // after `since`?
    std::optional<bool> saw_msgid(const std::string& msgid, const std::string& origin,
                                  int64_t since, int64_t run);
    std::optional<bool> saw_hash(const std::string& hash, int64_t since, int64_t run);

    // Messages left "handed" by earlier runs, by source path.
    std::optional<std::vector<JournalHandedOver>> handed_over();

    bool note_packet(const std::string& path, int64_t size, int64_t modified, int64_t run);
    // The run that noted this packet; 0 when none did.
    std::optional<int64_t> packet_unpacked(const std::string& path, int64_t size, int64_t modified);

    // Batch `batch` of run `run` is durable; in the batch's transaction.
    bool note_durable_batch(int64_t run, int64_t batch);
    // The highest durable batch of `run`, 0 when none is known.
    std::optional<int64_t> last_durable_batch(int64_t run);

    // Removes messages, actions, runs, packets and batches older than `before`.
    bool purge(int64_t before);

private:
    explicit JournalFile(sqlite3* db) : db_(db) {}
    static int note_wal_pages(void* file, sqlite3* db, const char* name, int pages);
    sqlite3_stmt* statement(int which, const char* sql);
    bool fail(const char* what);
    // Whether the prepared look-up `s` finds a row; on an error, `failure`
    // is noted as fail() does and nothing is answered.
    std::optional<bool> exists(sqlite3_stmt* s, const char* failure);

    sqlite3* db_ = nullptr;
    std::string error_;
    std::vector<sqlite3_stmt*> statements_;
    int wal_pages_ = 0;  // in the write-ahead log, as of the last commit
};

#endif

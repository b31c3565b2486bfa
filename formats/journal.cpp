/*
 * Stores runs, messages with their actions, packets and durable batches in an SQLite file, and
 * answers whether a message or packet was met before. start_run() gives the id that later rows
 * carry and finish_run() needs; message rows are written between begin() and commit(). Most calls
 * take their SQL through statement(), which keeps it prepared, and a failing call leaves its
 * reason in error_ through fail(). Commits report the length of the write-ahead log to a hook, and
 * checkpoint_if_due() acts on it between transactions. Lookups return an empty optional on
 * failure, so an error cannot pass for "not found".
 */
#include "formats/journal.h"

#include <sqlite3.h>

namespace {

// One slot per prepared statement, so each is prepared once per open.
enum Statement {
    // The values index statements_, so kStatementCount must stay last: it gives the number of
    // slots.
    kBegin,
    kCommit,
    kRollback,
    kStartRun,
    kFinishRun,
    kRunCount,
    kNextMessageId,
    kAddMessage,
    kAddMessages,
    kAddAction,
    kAddActions,
    kSetState,
    kSetHandedDone,
    kSawMsgid,
    kSawHash,
    kHandedOver,
    kNotePacket,
    kPacketUnpacked,
    kNoteBatch,
    kLastBatch,
    kStatementCount
};

// Rows a statement when many are written: each statement costs SQLite
// about as much again as a row.
constexpr size_t kRowsPerStatement = 8;

// The order of these columns is the order in which bind_message() numbers its parameters; change
// both together, along with the question marks and the count below.
constexpr char kMessageColumns[] =
    "INSERT INTO messages(id, run, batch, arrived, source, msgid, origin, from_name,"
    " from_address, to_name, to_address, subject, date_field, size, hash, fate, fate_reason,"
    " state) VALUES";
constexpr char kMessageValues[] = "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
// Must equal the question marks in one group, as it is the step from one row's parameters to the
// next: eight rows use 8 * 18 = 144.
constexpr int kMessageParameters = 18;
// Bound by bind_action() in this order, nine parameters a row.
constexpr char kActionColumns[] =
    "INSERT INTO actions(message, seq, command, script, line, result, target, node, reason)"
    " VALUES";
constexpr char kActionValues[] = "(?,?,?,?,?,?,?,?,?)";
constexpr int kActionParameters = 9;

// INSERT of `rows` rows.
std::string insert_of(const char* columns, const char* values, size_t rows) {
    std::string sql = columns;
    // A comma goes before every group but the first, so two rows give "VALUES(...),(...)".
    for (size_t i = 0; i < rows; ++i)
        sql += std::string(i ? "," : "") + values;
    return sql;
}

// The texts outlive the step they are bound for, so SQLite need not copy
// them.
void bind_text(sqlite3_stmt* s, int index, const std::string& text) {
    // SQLITE_STATIC keeps only the pointer, so never pass a temporary. The binding stays in place
    // after the step, but statement() clears it before the slot is used again.
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

std::unique_ptr<JournalFile> fail_open(sqlite3* db, std::string& error, const char* what) {
    // The message belongs to the connection and must be copied before the close. SQLite usually
    // hands back a handle even when opening fails; a null one means it had no memory for it, and
    // closing null does nothing.
    error = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return nullptr;
}

}  // namespace

std::unique_ptr<JournalFile> JournalFile::open(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        return fail_open(db, error, "cannot open");
    // Another run or the viewer may hold it a moment; wait a little, never
    // long: the journal must not stop mail.
    sqlite3_busy_timeout(db, 2000);
    // FULL: a batch's transaction is on the disk before its originals go,
    // also when the power fails; one sync per batch, as for the mail.
    // No checkpoint in a commit: the run checkpoints when it has the time
    // (checkpoint_if_due), and the last close of the file does the rest.
    const char* setup =
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=OFF;"
        " PRAGMA wal_autocheckpoint=0;";
    if (sqlite3_exec(db, setup, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail_open(db, error, "cannot set up");
    if (sqlite3_exec(db, journal_format::kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail_open(db, error, "cannot create its tables");
    std::string version = "PRAGMA user_version=" + std::to_string(journal_format::kSchemaVersion);
    if (sqlite3_exec(db, version.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail_open(db, error, "cannot mark its version");
    std::unique_ptr<JournalFile> file(new JournalFile(db));
    // The hook comes after the setup because setting wal_autocheckpoint replaces any hook the
    // connection has. It keeps a bare pointer to the object, which stays valid when the unique_ptr
    // is moved.
    sqlite3_wal_hook(db, &JournalFile::note_wal_pages, file.get());
    return file;
}

int JournalFile::note_wal_pages(void* file, sqlite3*, const char*, int pages) {
    // SQLite calls this after a commit with the pages now in the log. Anything but SQLITE_OK would
    // come back as an error of the commit that has already happened.
    static_cast<JournalFile*>(file)->wal_pages_ = pages;
    return SQLITE_OK;
}

bool JournalFile::checkpoint_if_due() {
    // Call this outside a transaction: within one SQLite refuses the checkpoint with
    // SQLITE_LOCKED, which counts as a failure below.
    if (wal_pages_ < kCheckpointPages)
        return true;
    const int rc =
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // A reader may hold pages back; they wait for the next time.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        return fail("cannot checkpoint");
    // Cleared also when pages were held back. The next commit reports the true length of the log
    // again, so an unfinished checkpoint comes due once more.
    wal_pages_ = 0;
    return true;
}

std::unique_ptr<JournalFile> JournalFile::open_read_only(const std::string& path,
                                                         std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return fail_open(db, error, "cannot open");
    sqlite3_busy_timeout(db, 2000);
    // Opening alone does not read the file. This query fails when it is no database or has no
    // messages table; its result is not used.
    if (sqlite3_exec(db, "SELECT count(*) FROM messages", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail_open(db, error, "not a journal");
    return std::unique_ptr<JournalFile>(new JournalFile(db));
}

JournalFile::~JournalFile() {
    // Statements go first, since sqlite3_close() refuses to close a connection that still has
    // some. Slots never used are null, which finalize ignores.
    for (sqlite3_stmt* s : statements_)
        sqlite3_finalize(s);
    sqlite3_close(db_);
}

bool JournalFile::fail(const char* what) {
    // Reads the connection's latest error, so call it before any other SQLite call can replace
    // that. It returns false so that callers can write `return step_done(s) || fail(...)`.
    error_ = std::string(what) + ": " + sqlite3_errmsg(db_);
    return false;
}

sqlite3_stmt* JournalFile::statement(int which, const char* sql) {
    if (statements_.empty())
        statements_.assign(kStatementCount, nullptr);
    // `sql` counts only at the first use of a slot; later calls get the statement already there.
    // Two different texts must therefore never share a slot.
    sqlite3_stmt*& s = statements_[static_cast<size_t>(which)];
    if (!s) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
            fail("cannot prepare");
            // The slot stays empty, so the next call tries to prepare it again. Callers that see
            // null just return, as error_ is already set.
            s = nullptr;
            return nullptr;
        }
    } else {
        // A statement must be reset before it can take new bindings; clearing sets all parameters
        // to NULL, so nothing is left over from the last use.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
    return s;
}

namespace {

// Runs a statement that returns no rows.
bool step_done(sqlite3_stmt* s) {
    if (!s)
        return false;
    int rc = sqlite3_step(s);
    // The reset ends the statement and its hold on the file. The error of a failed step stays
    // readable for the fail() that follows.
    sqlite3_reset(s);
    return rc == SQLITE_DONE;
}

}  // namespace

bool JournalFile::begin() {
    // IMMEDIATE takes the write lock now and not at the first write, waiting up to the busy
    // timeout. add_messages() relies on that lock when it numbers its rows.
    return step_done(statement(kBegin, "BEGIN IMMEDIATE")) || fail("cannot begin");
}

bool JournalFile::commit() {
    if (step_done(statement(kCommit, "COMMIT")))
        return true;
    // Before the rollback, which would replace the error text of the commit.
    fail("cannot commit");
    rollback();
    return false;
}

void JournalFile::rollback() {
    // SQLite ends the transaction by itself on some errors, such as a full disk. Autocommit is
    // then on again, and a ROLLBACK would itself fail.
    if (sqlite3_get_autocommit(db_))
        return;
    step_done(statement(kRollback, "ROLLBACK"));
}

bool JournalFile::keep_lookup_indexes(bool wanted) {
    const char* sql = wanted ? journal_format::kLookupIndexes : journal_format::kNoLookupIndexes;
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK ||
           fail(wanted ? "cannot index its messages" : "cannot drop an index");
}

int64_t JournalFile::start_run(int64_t started) {
    sqlite3_stmt* s = statement(kStartRun, "INSERT INTO runs(started) VALUES(?)");
    if (!s)
        return 0;
    sqlite3_bind_int64(s, 1, started);
    if (!step_done(s))
        return fail("cannot write its run"), 0;
    // Read right after the INSERT, before another one on this connection can change it. Run ids
    // start at 1, which leaves 0 to mean failure.
    return sqlite3_last_insert_rowid(db_);
}

bool JournalFile::finish_run(const JournalRun& run) {
    sqlite3_stmt* s = statement(
        kFinishRun, "UPDATE runs SET ended=?, messages=?, errors=?, per_second=? WHERE id=?");
    if (!s)
        return false;
    sqlite3_bind_int64(s, 1, run.ended);
    sqlite3_bind_int64(s, 2, run.messages);
    sqlite3_bind_int64(s, 3, run.errors);
    sqlite3_bind_double(s, 4, run.per_second);
    sqlite3_bind_int64(s, 5, run.id);
    // An id that matches no run updates nothing and still counts as success.
    if (!step_done(s))
        return fail("cannot finish its run");
    // One row per command. No transaction is opened here, so without begin() every row is a commit
    // of its own.
    for (const auto& [command, count] : run.counts) {
        sqlite3_stmt* c = statement(
            kRunCount, "INSERT OR REPLACE INTO run_counts(run, command, count) VALUES(?,?,?)");
        if (!c)
            return false;
        sqlite3_bind_int64(c, 1, run.id);
        bind_text(c, 2, command);
        sqlite3_bind_int64(c, 3, count);
        if (!step_done(c))
            return fail("cannot count its run");
    }
    return true;
}

int64_t JournalFile::add_message(const JournalMessage& m) {
    int64_t id = 0;
    // 0 stands for failure; the numbering in add_messages() starts at 1 in an empty table.
    return add_messages(&m, 1, &id) ? id : 0;
}

namespace {

void bind_message(sqlite3_stmt* s, int at, int64_t id, const JournalMessage& m) {
    // SQLite counts parameters from 1 and `at` is the number used by the rows before: the third
    // row has at = 36 and fills 37 to 54. The actions of `m` are not written here.
    sqlite3_bind_int64(s, at + 1, id);
    sqlite3_bind_int64(s, at + 2, m.run);
    sqlite3_bind_int64(s, at + 3, m.batch);
    sqlite3_bind_int64(s, at + 4, m.arrived);
    bind_text(s, at + 5, m.source);
    bind_text(s, at + 6, m.msgid);
    bind_text(s, at + 7, m.origin);
    bind_text(s, at + 8, m.from_name);
    bind_text(s, at + 9, m.from_address);
    bind_text(s, at + 10, m.to_name);
    bind_text(s, at + 11, m.to_address);
    bind_text(s, at + 12, m.subject);
    bind_text(s, at + 13, m.date_field);
    sqlite3_bind_int64(s, at + 14, m.size);
    bind_text(s, at + 15, m.hash);
    bind_text(s, at + 16, m.fate);
    bind_text(s, at + 17, m.fate_reason);
    bind_text(s, at + 18, m.state);
}

void bind_action(sqlite3_stmt* s, int at, int64_t message, int64_t seq, const JournalAction& a) {
    // As for messages, with nine a row: the fourth row has at = 27 and fills 28 to 36.
    sqlite3_bind_int64(s, at + 1, message);
    sqlite3_bind_int64(s, at + 2, seq);
    bind_text(s, at + 3, a.command);
    bind_text(s, at + 4, a.script);
    sqlite3_bind_int64(s, at + 5, a.line);
    bind_text(s, at + 6, a.result);
    bind_text(s, at + 7, a.target);
    bind_text(s, at + 8, a.node);
    bind_text(s, at + 9, a.reason);
}

}  // namespace

bool JournalFile::add_messages(const JournalMessage* rows, size_t count, int64_t* ids) {
    // The ids are given, one after the other from the highest there is: the
    // transaction holds the file, so no other writer comes between.
    sqlite3_stmt* next = statement(kNextMessageId, "SELECT coalesce(max(id), 0) + 1 FROM messages");
    // Needs an open transaction and room for `count` ids. After a failure part of the rows may be
    // written and `ids` filled, so the caller has to roll back.
    if (!next)
        return false;
    if (sqlite3_step(next) != SQLITE_ROW)
        return fail("cannot number a message");
    int64_t id = sqlite3_column_int64(next, 0);
    sqlite3_reset(next);
    for (size_t i = 0; i < count; ++i)
        ids[i] = id++;
    static const std::string one_message = insert_of(kMessageColumns, kMessageValues, 1);
    static const std::string many_messages =
        insert_of(kMessageColumns, kMessageValues, kRowsPerStatement);
    for (size_t done = 0; done < count;) {
        // Full groups of eight first, then single rows, so two prepared texts cover every count:
        // 19 messages take 8 + 8 + 1 + 1 + 1, five statements.
        const size_t n = count - done >= kRowsPerStatement ? kRowsPerStatement : 1;
        sqlite3_stmt* s = n == 1 ? statement(kAddMessage, one_message.c_str())
                                 : statement(kAddMessages, many_messages.c_str());
        if (!s)
            return false;
        for (size_t i = 0; i < n; ++i)
            bind_message(s, static_cast<int>(i) * kMessageParameters, ids[done + i],
                         rows[done + i]);
        if (!step_done(s))
            return fail("cannot write a message");
        done += n;
    }
    // Then every action of them, in the order written.
    static const std::string one_action = insert_of(kActionColumns, kActionValues, 1);
    static const std::string many_actions =
        insert_of(kActionColumns, kActionValues, kRowsPerStatement);
    size_t total = 0;
    for (size_t i = 0; i < count; ++i)
        total += rows[i].actions.size();
    // A position in the actions of all messages taken as one sequence. It lives outside the loop
    // because a group of eight may begin in one message and end in another.
    size_t message = 0, seq = 0;
    for (size_t done = 0; done < total;) {
        const size_t n = total - done >= kRowsPerStatement ? kRowsPerStatement : 1;
        sqlite3_stmt* s = n == 1 ? statement(kAddAction, one_action.c_str())
                                 : statement(kAddActions, many_actions.c_str());
        if (!s)
            return false;
        for (size_t i = 0; i < n; ++i) {
            // A loop, since several messages in a row may have no actions: with 2, 0 and 1 actions
            // the third row moves from message 0 to 2. `total` ensures that another action exists,
            // so `message` stays below `count`.
            while (seq == rows[message].actions.size()) {
                ++message;
                seq = 0;
            }
            // seq is stored from 1 within each message.
            bind_action(s, static_cast<int>(i) * kActionParameters, ids[message],
                        static_cast<int64_t>(seq + 1), rows[message].actions[seq]);
            ++seq;
        }
        if (!step_done(s))
            return fail("cannot write an action");
        done += n;
    }
    return true;
}

bool JournalFile::set_state(int64_t message, const std::string& state, const std::string& fate,
                            const std::string& reason) {
    sqlite3_stmt* s =
        statement(kSetState, "UPDATE messages SET state=?, fate=?, fate_reason=? WHERE id=?");
    if (!s)
        return false;
    bind_text(s, 1, state);
    bind_text(s, 2, fate);
    bind_text(s, 3, reason);
    sqlite3_bind_int64(s, 4, message);
    // An unknown id changes no row and is no failure.
    return step_done(s) || fail("cannot update a message");
}

bool JournalFile::set_handed_done(int64_t first, int64_t last) {
    sqlite3_stmt* s = statement(kSetHandedDone,
                                "UPDATE messages SET state='done', fate_reason=''"
                                " WHERE id BETWEEN ? AND ? AND state='handed'");
    if (!s)
        return false;
    // Both ends are included. Rows in the range with any state but 'handed' stay as they are, and
    // the fate of the changed ones is kept.
    sqlite3_bind_int64(s, 1, first);
    sqlite3_bind_int64(s, 2, last);
    return step_done(s) || fail("cannot update a message");
}

namespace {

std::optional<bool> step_exists(sqlite3_stmt* s) {
    if (!s)
        return std::nullopt;
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    // One row is enough to answer, so the statement is not run to its end.
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    return std::nullopt;
}

}  // namespace

std::optional<bool> JournalFile::exists(sqlite3_stmt* s, const char* failure) {
    const std::optional<bool> found = step_exists(s);
    // Callers have to tell the empty optional from one that holds false: the first is a failed
    // lookup, the second a real "no".
    if (!found)
        fail(failure);
    return found;
}

std::optional<bool> JournalFile::saw_msgid(const std::string& msgid, const std::string& origin,
                                           int64_t since, int64_t run) {
    sqlite3_stmt* s = statement(kSawMsgid,
                                "SELECT 1 FROM messages WHERE msgid<>'' AND msgid=? AND origin=?"
                                " AND arrived>=?"
                                " AND run<>? LIMIT 1");
    if (!s)
        return std::nullopt;
    // An empty MSGID finds nothing. Messages of `run` itself are left out, so a repeat within the
    // same run is not reported here; `since` is included.
    bind_text(s, 1, msgid);
    bind_text(s, 2, origin);
    sqlite3_bind_int64(s, 3, since);
    sqlite3_bind_int64(s, 4, run);
    return exists(s, "cannot look up a MSGID");
}

std::optional<bool> JournalFile::saw_hash(const std::string& hash, int64_t since, int64_t run) {
    sqlite3_stmt* s = statement(kSawHash,
                                "SELECT 1 FROM messages WHERE hash=? AND msgid='' AND arrived>=?"
                                " AND run<>? LIMIT 1");
    if (!s)
        return std::nullopt;
    // Only rows stored without a MSGID are compared by hash, so this covers the messages
    // saw_msgid() cannot find.
    bind_text(s, 1, hash);
    sqlite3_bind_int64(s, 2, since);
    sqlite3_bind_int64(s, 3, run);
    return exists(s, "cannot look up a message");
}

std::optional<std::vector<JournalHandedOver>> JournalFile::handed_over() {
    sqlite3_stmt* s = statement(
        kHandedOver,
        "SELECT id, run, source, fate, hash FROM messages WHERE state='handed' ORDER BY id");
    if (!s)
        return std::nullopt;
    std::vector<JournalHandedOver> found;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        JournalHandedOver h;
        h.id = sqlite3_column_int64(s, 0);
        h.run = sqlite3_column_int64(s, 1);
        // SQLite keeps these texts only until the next step or reset. A NULL column would give a
        // null pointer, but bind_text() stores an empty string as empty text, not as NULL.
        h.source = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
        h.fate = reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
        h.hash = reinterpret_cast<const char*>(sqlite3_column_text(s, 4));
        found.push_back(std::move(h));
    }
    sqlite3_reset(s);
    // The loop ends on the last row and on an error alike; only SQLITE_DONE means the list is
    // complete.
    if (rc != SQLITE_DONE)
        return fail("cannot read handed-over messages"), std::nullopt;
    return found;
}

bool JournalFile::note_packet(const std::string& path, int64_t size, int64_t modified,
                              int64_t run) {
    sqlite3_stmt* s = statement(
        kNotePacket, "INSERT OR REPLACE INTO packets(path, size, modified, run) VALUES(?,?,?,?)");
    if (!s)
        return false;
    // packet_unpacked() compares path, size and time, so pass the same values in both places.
    bind_text(s, 1, path);
    sqlite3_bind_int64(s, 2, size);
    sqlite3_bind_int64(s, 3, modified);
    sqlite3_bind_int64(s, 4, run);
    return step_done(s) || fail("cannot note a packet");
}

std::optional<int64_t> JournalFile::packet_unpacked(const std::string& path, int64_t size,
                                                    int64_t modified) {
    sqlite3_stmt* s = statement(
        kPacketUnpacked, "SELECT run FROM packets WHERE path=? AND size=? AND modified=? LIMIT 1");
    if (!s)
        return std::nullopt;
    bind_text(s, 1, path);
    sqlite3_bind_int64(s, 2, size);
    sqlite3_bind_int64(s, 3, modified);
    const int rc = sqlite3_step(s);
    // Read before the reset, which takes the row away. 0 means that no such packet is noted; one
    // with the same path but another size or time is not a match.
    const int64_t run = rc == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
    sqlite3_reset(s);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        return run;
    fail("cannot look up a packet");
    return std::nullopt;
}

bool JournalFile::note_durable_batch(int64_t run, int64_t batch) {
    sqlite3_stmt* s =
        statement(kNoteBatch, "INSERT OR REPLACE INTO batches(run, batch) VALUES(?,?)");
    if (!s)
        return false;
    sqlite3_bind_int64(s, 1, run);
    sqlite3_bind_int64(s, 2, batch);
    return step_done(s) || fail("cannot note a batch");
}

std::optional<int64_t> JournalFile::last_durable_batch(int64_t run) {
    sqlite3_stmt* s =
        statement(kLastBatch, "SELECT coalesce(max(batch), 0) FROM batches WHERE run=?");
    if (!s)
        return std::nullopt;
    sqlite3_bind_int64(s, 1, run);
    // An aggregate without GROUP BY gives one row even when nothing matches, and coalesce turns
    // its NULL into 0. No row therefore means an error, not a run without batches.
    if (sqlite3_step(s) != SQLITE_ROW) {
        sqlite3_reset(s);
        fail("cannot read the durable batches");
        return std::nullopt;
    }
    const int64_t last = sqlite3_column_int64(s, 0);
    sqlite3_reset(s);
    return last;
}

bool JournalFile::purge(int64_t before) {
    // Messages still waiting for their removal stay whatever their age:
    // they are what stops the next run handing them over again.
    std::string b = std::to_string(before);
    // Call this outside begin() and commit(): a BEGIN within a transaction fails, and the rollback
    // below would then undo the caller's work. Foreign keys are off, so nothing is deleted along
    // with its parent: dependent rows go first, while the subqueries can still find their message
    // or run, and runs go last. Rows dated exactly `before` are kept.
    std::string sql =
        "BEGIN IMMEDIATE;"
        "DELETE FROM actions WHERE message IN (SELECT id FROM messages WHERE arrived<" +
        b + " AND state<>'handed');DELETE FROM messages WHERE arrived<" + b +
        " AND state<>'handed';DELETE FROM run_counts WHERE run IN (SELECT id FROM runs WHERE "
        "started<" +
        b + ");DELETE FROM packets WHERE run IN (SELECT id FROM runs WHERE started<" + b +
        ");DELETE FROM batches WHERE run IN (SELECT id FROM runs WHERE started<" + b +
        ");DELETE FROM runs WHERE started<" + b + ";COMMIT;";
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    // sqlite3_exec() stops at the first statement that fails and may leave the transaction open.
    // The error is saved first, then rollback() restores what was already deleted.
    fail("cannot purge");
    rollback();
    return false;
}

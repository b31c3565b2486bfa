#include "formats/journal.h"

#include <sqlite3.h>

namespace {

// One slot per prepared statement, so each is prepared once per open.
enum Statement {
    kBegin,
    kCommit,
    kRollback,
    kStartRun,
    kFinishRun,
    kRunCount,
    kAddMessage,
    kAddAction,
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

// The texts outlive the step they are bound for, so SQLite need not copy
// them.
void bind_text(sqlite3_stmt* s, int index, const std::string& text) {
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

std::unique_ptr<JournalFile> fail_open(sqlite3* db, std::string& error, const char* what) {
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
    const char* setup =
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=OFF;";
    if (sqlite3_exec(db, setup, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail_open(db, error, "cannot set up");
    if (sqlite3_exec(db, journal_format::kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail_open(db, error, "cannot create its tables");
    std::string version = "PRAGMA user_version=" + std::to_string(journal_format::kSchemaVersion);
    if (sqlite3_exec(db, version.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail_open(db, error, "cannot mark its version");
    return std::unique_ptr<JournalFile>(new JournalFile(db));
}

std::unique_ptr<JournalFile> JournalFile::open_read_only(const std::string& path,
                                                         std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return fail_open(db, error, "cannot open");
    sqlite3_busy_timeout(db, 2000);
    if (sqlite3_exec(db, "SELECT count(*) FROM messages", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail_open(db, error, "not a journal");
    return std::unique_ptr<JournalFile>(new JournalFile(db));
}

JournalFile::~JournalFile() {
    for (sqlite3_stmt* s : statements_)
        sqlite3_finalize(s);
    sqlite3_close(db_);
}

bool JournalFile::fail(const char* what) {
    error_ = std::string(what) + ": " + sqlite3_errmsg(db_);
    return false;
}

sqlite3_stmt* JournalFile::statement(int which, const char* sql) {
    if (statements_.empty())
        statements_.assign(kStatementCount, nullptr);
    sqlite3_stmt*& s = statements_[static_cast<size_t>(which)];
    if (!s) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
            fail("cannot prepare");
            s = nullptr;
            return nullptr;
        }
    } else {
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
    sqlite3_reset(s);
    return rc == SQLITE_DONE;
}

}  // namespace

bool JournalFile::begin() {
    return step_done(statement(kBegin, "BEGIN IMMEDIATE")) || fail("cannot begin");
}

bool JournalFile::commit() {
    if (step_done(statement(kCommit, "COMMIT")))
        return true;
    fail("cannot commit");
    rollback();
    return false;
}

void JournalFile::rollback() {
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
    if (!step_done(s))
        return fail("cannot finish its run");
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
    sqlite3_stmt* s =
        statement(kAddMessage,
                  "INSERT INTO messages(run, batch, arrived, source, msgid, origin, from_name,"
                  " from_address, to_name, to_address, subject, date_field, size, hash, fate,"
                  " fate_reason, state) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    if (!s)
        return 0;
    sqlite3_bind_int64(s, 1, m.run);
    sqlite3_bind_int64(s, 2, m.batch);
    sqlite3_bind_int64(s, 3, m.arrived);
    bind_text(s, 4, m.source);
    bind_text(s, 5, m.msgid);
    bind_text(s, 6, m.origin);
    bind_text(s, 7, m.from_name);
    bind_text(s, 8, m.from_address);
    bind_text(s, 9, m.to_name);
    bind_text(s, 10, m.to_address);
    bind_text(s, 11, m.subject);
    bind_text(s, 12, m.date_field);
    sqlite3_bind_int64(s, 13, m.size);
    bind_text(s, 14, m.hash);
    bind_text(s, 15, m.fate);
    bind_text(s, 16, m.fate_reason);
    bind_text(s, 17, m.state);
    if (!step_done(s))
        return fail("cannot write a message"), 0;
    int64_t id = sqlite3_last_insert_rowid(db_);
    int64_t seq = 0;
    for (const JournalAction& a : m.actions) {
        sqlite3_stmt* as = statement(kAddAction,
                                     "INSERT INTO actions(message, seq, command, script, line,"
                                     " result, target, node, reason) VALUES(?,?,?,?,?,?,?,?,?)");
        if (!as)
            return 0;
        sqlite3_bind_int64(as, 1, id);
        sqlite3_bind_int64(as, 2, ++seq);
        bind_text(as, 3, a.command);
        bind_text(as, 4, a.script);
        sqlite3_bind_int64(as, 5, a.line);
        bind_text(as, 6, a.result);
        bind_text(as, 7, a.target);
        bind_text(as, 8, a.node);
        bind_text(as, 9, a.reason);
        if (!step_done(as))
            return fail("cannot write an action"), 0;
    }
    return id;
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
    return step_done(s) || fail("cannot update a message");
}

bool JournalFile::set_handed_done(int64_t first, int64_t last) {
    sqlite3_stmt* s = statement(kSetHandedDone,
                                "UPDATE messages SET state='done', fate_reason=''"
                                " WHERE id BETWEEN ? AND ? AND state='handed'");
    if (!s)
        return false;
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
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    return std::nullopt;
}

}  // namespace

std::optional<bool> JournalFile::exists(sqlite3_stmt* s, const char* failure) {
    const std::optional<bool> found = step_exists(s);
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
        h.source = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
        h.fate = reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
        h.hash = reinterpret_cast<const char*>(sqlite3_column_text(s, 4));
        found.push_back(std::move(h));
    }
    sqlite3_reset(s);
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
    fail("cannot purge");
    rollback();
    return false;
}

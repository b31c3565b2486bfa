/*
 * Answers the viewer's questions about a journal through a read-only SQLite connection and returns
 * plain records that outlive it. The connection must be opened first and stay open during each
 * query, because the queries borrow its handle. A query prepares its statements, binds the values,
 * then steps through the rows, and the statements are finalized before it returns. Any SQLite
 * failure to prepare or step gives an empty optional with the reason in `error`, so an empty
 * vector means that nothing matched.
 */
#include "formats/journal_queries.h"

#include <sqlite3.h>

#include <memory>

namespace {

// Lets unique_ptr finalize a statement on every way out of a function, early returns included.
struct StatementCloser {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

// An empty Statement means failure, with `error` set. On success `error` is left alone, so a
// caller can prepare two statements in a row and test both afterwards.
Statement prepare(sqlite3* db, const std::string& sql, std::string& error) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        error = std::string("cannot read the journal: ") + sqlite3_errmsg(db);
        sqlite3_finalize(s);
        return nullptr;
    }
    return Statement(s);
}

// Texts are the messages' 8-bit bytes; a NUL never cuts them.
std::string column_text(sqlite3_stmt* s, int column) {
    // The blob pointer is fetched before the byte count, because the count belongs to the form the
    // value was last converted to. SQLite gives a null pointer for NULL and also for a value of no
    // bytes; both become an empty string.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_blob(s, column));
    const int size = sqlite3_column_bytes(s, column);
    return bytes ? std::string(bytes, static_cast<size_t>(size)) : std::string();
}

// SQLITE_TRANSIENT makes SQLite take its own copy during the call. Callers rely on that when they
// pass a constant such as kResultDone: the std::string made from it is gone before the statement
// is stepped.
void bind_text(sqlite3_stmt* s, int index, const std::string& text) {
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Both SQLITE_ROW and SQLITE_DONE count as success, so this serves a loop that ran to its end as
// well as a single step that may or may not find a row.
bool step_failed(sqlite3* db, int rc, std::string& error) {
    if (rc == SQLITE_DONE || rc == SQLITE_ROW)
        return false;
    error = std::string("cannot read the journal: ") + sqlite3_errmsg(db);
    return true;
}

// Every row `s` steps to, each read by `read`; nothing, with why, when a
// step fails. `read` answers false when the row could not be read whole.
template <typename Row, typename Read>
std::optional<std::vector<Row>> collect_rows(sqlite3* db, sqlite3_stmt* s, Read read,
                                             std::string& error) {
    std::vector<Row> found;
    int rc = SQLITE_DONE;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        Row row;
        // `read` has to set the error itself before answering false, since nothing is added here.
        // The rows gathered so far are dropped, so a caller never gets a partial list.
        if (!read(s, row))
            return std::nullopt;
        found.push_back(std::move(row));
    }
    // The loop ends on any code but SQLITE_ROW, so the end of the rows and an error look alike
    // until this check tells them apart.
    if (step_failed(db, rc, error))
        return std::nullopt;
    return found;
}

// The order of these columns is the order of the indexes 0 to 17 in message_of_row; change both
// together. Callers append their own WHERE and ORDER BY, which must start with a space.
const char kMessageColumns[] =
    "SELECT id, run, batch, arrived, source, msgid, origin, from_name, from_address, to_name,"
    " to_address, subject, date_field, size, hash, fate, fate_reason, state FROM messages";

// Reads the current row only and leaves the message's actions empty; read_actions fills them in
// afterwards, using the id set here.
FoundMessage message_of_row(sqlite3_stmt* s) {
    FoundMessage found;
    found.id = sqlite3_column_int64(s, 0);
    JournalMessage& m = found.message;
    m.run = sqlite3_column_int64(s, 1);
    m.batch = sqlite3_column_int64(s, 2);
    m.arrived = sqlite3_column_int64(s, 3);
    m.source = column_text(s, 4);
    m.msgid = column_text(s, 5);
    m.origin = column_text(s, 6);
    m.from_name = column_text(s, 7);
    m.from_address = column_text(s, 8);
    m.to_name = column_text(s, 9);
    m.to_address = column_text(s, 10);
    m.subject = column_text(s, 11);
    m.date_field = column_text(s, 12);
    m.size = sqlite3_column_int64(s, 13);
    m.hash = column_text(s, 14);
    m.fate = column_text(s, 15);
    m.fate_reason = column_text(s, 16);
    m.state = column_text(s, 17);
    return found;
}

bool read_actions(sqlite3* db, sqlite3_stmt* s, FoundMessage& found, std::string& error) {
    // One prepared statement serves all messages of a query. It must be reset before the new id is
    // bound, because SQLite refuses to bind to a statement that has been stepped and not reset.
    // The SELECT must give its seven columns in the order read below.
    sqlite3_reset(s);
    sqlite3_bind_int64(s, 1, found.id);
    int rc = SQLITE_DONE;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        JournalAction a;
        a.command = column_text(s, 0);
        a.script = column_text(s, 1);
        a.line = sqlite3_column_int64(s, 2);
        a.result = column_text(s, 3);
        a.target = column_text(s, 4);
        a.node = column_text(s, 5);
        a.reason = column_text(s, 6);
        found.message.actions.push_back(std::move(a));
    }
    return !step_failed(db, rc, error);
}

// The WHERE clause of a search. Each value has its own parameter number,
// bound by bind_search; no value is ever written into the SQL.
std::string where_clause(const JournalSearch& search) {
    // With only `msgid` and `before` set this gives " WHERE instr(msgid, ?1) > 0 AND arrived <
    // ?4"; with nothing set it stays empty and every message matches. The MSGID matches as a
    // case-sensitive substring. For `text`, SQLite's built-in lower() folds ASCII letters only, so
    // other letters must match exactly. `since` is inclusive and `before` exclusive, so adjoining
    // periods share no message.
    std::string where;
    const auto add = [&](const char* condition) {
        where += where.empty() ? " WHERE " : " AND ";
        where += condition;
    };
    if (search.msgid)
        add("instr(msgid, ?1) > 0");
    if (search.text)
        add("(instr(lower(from_name), lower(?2)) > 0 OR instr(lower(to_name), lower(?2)) > 0"
            " OR instr(lower(subject), lower(?2)) > 0)");
    if (search.since)
        add("arrived >= ?3");
    if (search.before)
        add("arrived < ?4");
    return where;
}

// The conditions here must mirror those of where_clause: a parameter left unbound is NULL, and a
// comparison with NULL matches no row. ?2 stands in several places but needs binding once.
void bind_search(sqlite3_stmt* s, const JournalSearch& search) {
    if (search.msgid)
        bind_text(s, 1, *search.msgid);
    if (search.text)
        bind_text(s, 2, *search.text);
    if (search.since)
        sqlite3_bind_int64(s, 3, *search.since);
    if (search.before)
        sqlite3_bind_int64(s, 4, *search.before);
}

// The path as an SQLite URI: "%", "?" and "#" are escaped so that a name
// holding them stays a name.
std::string uri_of(const std::string& path) {
    std::string uri = path.empty() || path[0] != '/' ? "file:" : "file://";
    for (const char c : path) {
        if (c == '%')
            uri += "%25";
        else if (c == '?')
            uri += "%3f";
        else if (c == '#')
            uri += "%23";
        else
            uri += c;
    }
    return uri;
}

}  // namespace

std::unique_ptr<JournalReader> JournalReader::open(platform::FileSystem& fs,
                                                   const std::string& path, std::string& error) {
    // A "-wal" file beside the journal may hold commits not yet copied into it, so the journal is
    // then opened the ordinary way, with locks and the log. Without one, immutable=1 lets SQLite
    // read a WAL-mode file without locks or side files, which also works where the directory
    // cannot be written.
    const bool written_under_way = fs.stat(path + "-wal").has_value();
    const std::string uri = uri_of(path) + (written_under_way ? "" : "?immutable=1");
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails; it carries the message
        // and must still be closed. It is null only when memory ran out.
        error = std::string("cannot open: ") + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    // A read that meets a lock retries for up to two seconds before it fails.
    sqlite3_busy_timeout(db, 2000);
    // The reader owns the connection from here on, so the failure return below closes it. It is
    // declared before `probe` so that the statement is finalized first: sqlite3_close refuses to
    // close a connection that still has statements.
    std::unique_ptr<JournalReader> reader(new JournalReader(db));
    // Opening reads little or nothing of the file, so a file of another kind shows itself only
    // here. Preparing fails if one of the three tables is missing; if they exist but hold no rows,
    // the step ends with SQLITE_DONE and the journal is accepted.
    const Statement probe = prepare(db, "SELECT 1 FROM messages, runs, actions LIMIT 1", error);
    if (!probe || step_failed(db, sqlite3_step(probe.get()), error)) {
        error = std::string("not a journal: ") + sqlite3_errmsg(db);
        return nullptr;
    }
    return reader;
}

JournalReader::~JournalReader() {
    sqlite3_close(db_);
}

std::optional<std::vector<FoundMessage>> find_journal_messages(JournalReader& journal,
                                                               const JournalSearch& search,
                                                               std::string& error) {
    sqlite3* db = journal.handle();
    const std::string sql =
        std::string(kMessageColumns) + where_clause(search) + " ORDER BY arrived DESC, id DESC";
    const Statement messages = prepare(db, sql, error);
    const Statement actions = prepare(db,
                                      "SELECT command, script, line, result, target, node, reason"
                                      " FROM actions WHERE message = ? ORDER BY seq",
                                      error);
    if (!messages || !actions)
        return std::nullopt;
    bind_search(messages.get(), search);
    std::vector<FoundMessage> found;
    int rc = SQLITE_DONE;
    // The limit counts messages that passed `also`, so it cannot be a LIMIT in the SQL: if 30 of
    // the first 80 rows are turned away, a limit of 50 steps through all 80. The size is tested
    // first so that no row is fetched beyond the limit; a limit of 0 steps not at all.
    while (found.size() < search.limit && (rc = sqlite3_step(messages.get())) == SQLITE_ROW) {
        FoundMessage m = message_of_row(messages.get());
        // `also` sees the message before its actions are read, so its action list is still empty
        // here. This spares a second query for each message turned away.
        if (search.also && !search.also(m.message))
            continue;
        if (!read_actions(db, actions.get(), m, error))
            return std::nullopt;
        found.push_back(std::move(m));
    }
    if (found.size() < search.limit && step_failed(db, rc, error))
        return std::nullopt;
    return found;
}

std::optional<std::vector<JournalRun>> last_journal_runs(JournalReader& journal, size_t count,
                                                         std::string& error) {
    sqlite3* db = journal.handle();
    const Statement runs = prepare(db,
                                   "SELECT id, started, ended, messages, errors, per_second"
                                   " FROM runs ORDER BY id DESC LIMIT ?",
                                   error);
    const Statement counts =
        prepare(db, "SELECT command, count FROM run_counts WHERE run = ? ORDER BY command", error);
    if (!runs || !counts)
        return std::nullopt;
    // On a 64-bit system the largest size_t turns into -1 here, which SQLite takes as no limit.
    sqlite3_bind_int64(runs.get(), 1, static_cast<int64_t>(count));
    return collect_rows<JournalRun>(
        db, runs.get(),
        [&](sqlite3_stmt* row, JournalRun& r) {
            r.id = sqlite3_column_int64(row, 0);
            r.started = sqlite3_column_int64(row, 1);
            r.ended = sqlite3_column_int64(row, 2);
            r.messages = sqlite3_column_int64(row, 3);
            r.errors = sqlite3_column_int64(row, 4);
            r.per_second = sqlite3_column_double(row, 5);
            // The counts statement is shared by all runs, so it is reset and bound to this run's
            // id while the outer statement stays on its row.
            sqlite3_reset(counts.get());
            sqlite3_bind_int64(counts.get(), 1, r.id);
            const auto read_count = [](sqlite3_stmt* c, std::pair<std::string, int64_t>& count) {
                count = {column_text(c, 0), sqlite3_column_int64(c, 1)};
                return true;
            };
            // A run without counts gives an empty list, not a failure. If reading the counts
            // fails, the inner call has set `error`, and answering false gives up the whole list
            // of runs.
            auto found =
                collect_rows<std::pair<std::string, int64_t>>(db, counts.get(), read_count, error);
            if (found)
                r.counts = std::move(*found);
            return found.has_value();
        },
        error);
}

// Counts successful actions, not messages, so a message packed twice for one node counts twice. An
// action without a node goes under the message's destination address. since[2] must be the
// earliest time, because the WHERE clause drops older rows before the other two are counted: with
// since {300, 200, 100} and arrivals at 350, 250, 150 and 50, the counts are {1, 2, 3}.
std::optional<std::vector<JournalLinkCount>> journal_link_counts(
    JournalReader& journal, const std::array<int64_t, 3>& since, std::string& error) {
    sqlite3* db = journal.handle();
    const Statement s = prepare(
        db,
        "SELECT CASE WHEN a.node <> '' THEN a.node ELSE m.to_address END AS link, a.command,"
        " SUM(m.arrived >= ?1), SUM(m.arrived >= ?2), COUNT(*)"
        " FROM messages m JOIN actions a ON a.message = m.id"
        " WHERE m.arrived >= ?3 AND a.result = ?4"
        " AND a.command IN ('PACK', 'PACKPKT', 'MAKEPKT', 'BOUNCE', 'FORWARD')"
        " GROUP BY link, a.command ORDER BY link, a.command",
        error);
    if (!s)
        return std::nullopt;
    for (int i = 0; i < 3; ++i)
        sqlite3_bind_int64(s.get(), i + 1, since[static_cast<size_t>(i)]);
    bind_text(s.get(), 4, journal_format::kResultDone);
    return collect_rows<JournalLinkCount>(
        db, s.get(),
        [](sqlite3_stmt* row, JournalLinkCount& c) {
            c.node = column_text(row, 0);
            c.command = column_text(row, 1);
            for (int i = 0; i < 3; ++i)
                c.counts[static_cast<size_t>(i)] = sqlite3_column_int64(row, i + 2);
            return true;
        },
        error);
}

// The offset, in seconds, shifts arrivals to local time before they are cut into days numbered
// from 1970. An arrival at 172000 is in day 1 by UTC, but with an offset of 3600 it becomes 175600
// and falls in day 2. Days without messages have no entry, so a caller must fill the gaps itself
// if it needs them.
std::optional<std::vector<JournalDayCount>> journal_messages_per_day(JournalReader& journal,
                                                                     int64_t utc_offset,
                                                                     std::string& error) {
    sqlite3* db = journal.handle();
    // Integer division rounds toward zero: days before 1970 never occur.
    const Statement s = prepare(db,
                                "SELECT (arrived + ?1) / 86400 AS day, COUNT(*) FROM messages"
                                " WHERE arrived + ?1 >= 0 GROUP BY day ORDER BY day",
                                error);
    if (!s)
        return std::nullopt;
    sqlite3_bind_int64(s.get(), 1, utc_offset);
    return collect_rows<JournalDayCount>(
        db, s.get(),
        [](sqlite3_stmt* row, JournalDayCount& d) {
            d = {sqlite3_column_int64(row, 0), sqlite3_column_int64(row, 1)};
            return true;
        },
        error);
}

// Each message yields two rows, one for its sender and one for its destination, which are then
// grouped by address. UNION ALL is needed: a plain UNION would merge equal rows, and two messages
// from one address in the same second would count once. A message from an address to itself adds
// one to both counts.
std::optional<std::vector<JournalAddressSeen>> journal_addresses_since(JournalReader& journal,
                                                                       int64_t since,
                                                                       std::string& error) {
    sqlite3* db = journal.handle();
    const Statement s =
        prepare(db,
                "SELECT address, SUM(sender), SUM(destination), MAX(arrived) FROM ("
                " SELECT from_address AS address, 1 AS sender, 0 AS destination, arrived"
                " FROM messages WHERE arrived >= ?1"
                " UNION ALL SELECT to_address, 0, 1, arrived FROM messages WHERE arrived >= ?1)"
                " GROUP BY address ORDER BY address",
                error);
    if (!s)
        return std::nullopt;
    sqlite3_bind_int64(s.get(), 1, since);
    return collect_rows<JournalAddressSeen>(
        db, s.get(),
        [](sqlite3_stmt* row, JournalAddressSeen& a) {
            a.address = column_text(row, 0);
            a.as_sender = sqlite3_column_int64(row, 1);
            a.as_destination = sqlite3_column_int64(row, 2);
            a.last_arrived = sqlite3_column_int64(row, 3);
            return true;
        },
        error);
}

// Gives the kept messages of a run that have something to explain: a fate reason or at least one
// failed action. Those kept without either are left out. The whole choice is made in SQL, so LIMIT
// can do the cutting here.
std::optional<std::vector<FoundMessage>> kept_journal_messages(JournalReader& journal, int64_t run,
                                                               size_t limit, std::string& error) {
    sqlite3* db = journal.handle();
    const Statement messages =
        prepare(db,
                std::string(kMessageColumns) +
                    " WHERE run = ?1 AND fate = ?3 AND (fate_reason <> '' OR EXISTS("
                    "SELECT 1 FROM actions WHERE message = messages.id AND result = ?4))"
                    " ORDER BY arrived DESC, id DESC LIMIT ?2",
                error);
    const Statement actions = prepare(db,
                                      "SELECT command, script, line, result, target, node, reason"
                                      " FROM actions WHERE message = ? ORDER BY seq",
                                      error);
    if (!messages || !actions)
        return std::nullopt;
    sqlite3_bind_int64(messages.get(), 1, run);
    sqlite3_bind_int64(messages.get(), 2, static_cast<int64_t>(limit));
    bind_text(messages.get(), 3, journal_format::kFateKept);
    bind_text(messages.get(), 4, journal_format::kResultFailed);
    return collect_rows<FoundMessage>(
        db, messages.get(),
        [&](sqlite3_stmt* row, FoundMessage& m) {
            // The assignment replaces the whole record, so it has to come before read_actions,
            // which needs the id and appends to the action list.
            m = message_of_row(row);
            return read_actions(db, actions.get(), m, error);
        },
        error);
}

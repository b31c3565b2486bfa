/*
 * Builds the viewer's report from a journal: either the messages a search finds, each with its
 * actions, or the last runs with their counts. view_journal checks the path, opens the reader and
 * chooses between the two queries; the helpers turn each record into nested reports. Fields are
 * added in the order in which they are shown. Each early return leaves the report empty and puts
 * the reason in problem.
 */
#include "viewer/journal_view.h"

#include <cstdio>

#include "common/address.h"
#include "formats/journal_queries.h"
#include "viewer/address_mask.h"
#include "viewer/journal_time.h"
#include "viewer/mailer_pickup.h"

namespace {

// One action of a script line. Target, node and reason are left out when empty, so a plain DELETE
// shows only its script, line, command and result.
Report action_report(platform::FileSystem& fs, platform::Clock& clock, const JournalAction& a,
                     const JournalMessage& m) {
    Report r = Report::object();
    r.add("script", a.script);
    r.add_number("line", a.line);
    r.add("command", a.command);
    r.add("result", a.result);
    if (!a.target.empty())
        r.add("target", a.target);
    if (!a.node.empty())
        r.add("node", a.node);
    if (!a.reason.empty())
        r.add("reason", a.reason);
    // A failed action, or one without a target, gets no mailer entry. The pickup is worked out
    // from the file system at viewing time, so the same journal can give a different answer later.
    // The subject goes along because a file attach names its files there.
    if (!a.target.empty() && a.result == journal_format::kResultDone) {
        std::optional<Report> pickup = mailer_pickup(fs, clock, a.target, m.subject);
        if (pickup)
            r.add("mailer", std::move(*pickup));
    }
    return r;
}

// One found message with its actions in their recorded order. What became of the source file is
// kept in a block of its own, since a message can be packed for several nodes and its original
// still be kept.
Report message_report(platform::FileSystem& fs, platform::Clock& clock, const FoundMessage& f) {
    const JournalMessage& m = f.message;
    Report r = Report::object();
    r.add("arrived", journal_time_text(clock, m.arrived));
    r.add("source", m.source);
    r.add_number("run", m.run);
    r.add("msgid", m.msgid);
    r.add("from_name", m.from_name);
    r.add("from_address", m.from_address);
    r.add("to_name", m.to_name);
    r.add("to_address", m.to_address);
    r.add("subject", m.subject);
    r.add("date_field", m.date_field);
    r.add_number("size", m.size);
    Report actions = Report::list();
    for (const JournalAction& a : m.actions)
        actions.push(action_report(fs, clock, a, m));
    r.add("actions", std::move(actions));
    Report original = Report::object();
    original.add("fate", m.fate);
    if (!m.fate_reason.empty())
        original.add("reason", m.fate_reason);
    // "handed": the hand-overs are durable, the original's removal is not
    // settled yet (the run is under way, or stopped before it).
    if (m.state == journal_format::kStateHanded)
        original.add("state", "removal not yet settled");
    r.add("original", std::move(original));
    return r;
}

JournalSearch search_of(const JournalOptions& options) {
    JournalSearch s;
    s.msgid = options.msgid;
    s.text = options.text;
    s.since = options.since;
    // An exclusive end: a message that arrived exactly at this second is not found.
    s.before = options.until;
    s.limit = options.last;
    if (options.address) {
        // The mask is built once and moved into the predicate, which then owns it and does not
        // refer back to options. Either end of the message may match; a node named only by an
        // action is not compared.
        s.also = [mask = AddressMask(*options.address)](const JournalMessage& m) {
            return mask.matches(parse_address(m.from_address)) ||
                   mask.matches(parse_address(m.to_address));
        };
    }
    return s;
}

}  // namespace

Report run_report(platform::Clock& clock, const JournalRun& run) {
    Report r = Report::object();
    r.add_number("run", run.id);
    r.add("started", journal_time_text(clock, run.started));
    r.add("ended", run.ended == 0 ? "not ended (under way, or stopped)"
                                  : journal_time_text(clock, run.ended));
    r.add_number("messages", run.messages);
    r.add_number("errors", run.errors);
    char rate[32];
    // One decimal is kept, so a slow run can show 0.0: 2 messages in 75 seconds are about 0.027.
    std::snprintf(rate, sizeof rate, "%.1f", run.per_second);
    r.add("messages_per_second", rate);
    Report counts = Report::object();
    for (const auto& [command, count] : run.counts)
        counts.add_number(command, count);
    r.add("actions", std::move(counts));
    return r;
}

JournalShown view_journal(platform::FileSystem& fs, platform::Clock& clock, const std::string& path,
                          const JournalOptions& options) {
    JournalShown shown;
    // Looked at first: SQLite would say only "unable to open database file".
    const auto info = fs.stat(path);
    if (!info) {
        shown.problem = "No such file or directory";
        return shown;
    }
    if (info->kind != platform::FileKind::regular) {
        shown.problem = "not a journal file";
        return shown;
    }
    // Shared by the opening and both queries, and read only after one of them has failed.
    std::string error;
    const std::unique_ptr<JournalReader> journal = JournalReader::open(fs, path, error);
    if (!journal) {
        shown.problem = error;
        return shown;
    }
    Report r = Report::object();
    r.add("kind", "journal");
    if (options.runs) {
        const auto runs = last_journal_runs(*journal, options.last, error);
        if (!runs) {
            shown.problem = error;
            return shown;
        }
        Report list = Report::list();
        for (const JournalRun& run : *runs)
            list.push(run_report(clock, run));
        r.add("runs", std::move(list));
    } else {
        // A search that finds nothing still gives a report, with an empty list; problem is set
        // only when the query itself fails.
        const auto found = find_journal_messages(*journal, search_of(options), error);
        if (!found) {
            shown.problem = error;
            return shown;
        }
        Report list = Report::list();
        for (const FoundMessage& f : *found)
            list.push(message_report(fs, clock, f));
        r.add("messages", std::move(list));
    }
    shown.report = std::move(r);
    return shown;
}

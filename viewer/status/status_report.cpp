/*
 * Lays the status model out as a tree of Report values. status_report builds the top level and the
 * helpers return subtrees that are moved into their parent. The figures per node are taken as they
 * stand, so finish_outbound has to run on the model first. Times pass through the clock, while
 * ages and holds are measured against model.now, which keeps one report consistent in itself.
 * Several optional facts are left out when they do not apply, so a reader must expect absent keys.
 */
#include "viewer/status/status_report.h"

#include "viewer/journal_time.h"
#include "viewer/journal_view.h"
#include "viewer/status/gather_status.h"

namespace status {

namespace {

// The keys tell the two cases apart: a hold with a time has "until" and "in_force", one without
// has "problem". A hold that ends exactly at `now` is no longer in force.
Report hold_report(const MailerHold& hold, platform::Clock& clock, int64_t now) {
    Report r = Report::object();
    if (hold.until) {
        r.add("until", journal_time_text(clock, *hold.until));
        r.add_truth("in_force", *hold.until > now);
    } else {
        r.add("problem", hold.problem);
    }
    return r;
}

Report tries_report(const MailerTries& tries) {
    Report r = Report::object();
    r.add_number("good_sessions", tries.good);
    r.add_number("bad_sessions", tries.bad);
    r.add("last_error", tries.last_error);
    if (tries.cut)
        r.add_truth("cut_short", true);
    return r;
}

Report item_report(const WaitingItem& item, platform::Clock& clock) {
    Report r = Report::object();
    r.add("file", item.file);
    r.add("what", item_kind_name(item.kind));
    if (!item.flavour.empty())
        r.add("flavour", item.flavour);
    r.add_number("size", item.size);
    if (item.missing)
        r.add_truth("missing", true);
    r.add("since", journal_time_text(clock, item.since));
    // Requests get this key even when no names were read; other kinds never have it.
    if (item.kind == ItemKind::request)
        r.add("requested", item.requested);
    return r;
}

Report node_report(const NodeOutbound& n, const StatusModel& model, platform::Clock& clock) {
    Report r = Report::object();
    r.add("address", n.address);
    r.add_truth("late", n.late);
    r.add_truth("busy", n.busy);
    r.add_number("packets", n.packets);
    r.add_number("packet_bytes", n.packet_bytes);
    r.add_number("attaches", n.attaches);
    r.add_number("attach_bytes", n.attach_bytes);
    r.add_number("requests", n.requests);
    r.add_number("request_bytes", n.request_bytes);
    Report flavours = Report::words();
    for (const std::string& f : n.flavours)
        flavours.push(Report::text(f));
    r.add("flavours", std::move(flavours));
    // A node listed for its busy flag alone has no oldest item, and these three keys are then
    // absent.
    if (n.oldest) {
        r.add("oldest", journal_time_text(clock, *n.oldest));
        r.add_number("waiting_seconds", model.now - *n.oldest);
        // The same difference as a number and as text: 93600 seconds is "1 d 2 h".
        r.add("waiting", age_text(model.now - *n.oldest));
    }
    if (n.hold)
        r.add("binkd_hold", hold_report(*n.hold, clock, model.now));
    if (n.tries)
        r.add("binkd_tries", tries_report(*n.tries));
    Report items = Report::list();
    for (const WaitingItem& item : n.items)
        items.push(item_report(item, clock));
    r.add("files", std::move(items));
    return r;
}

Report windows_report(const std::array<int64_t, 3>& counts) {
    Report r = Report::object();
    // These names run parallel to kWindowDays (1, 7, 30); a change of the windows there needs the
    // same change here.
    static const char* const kNames[] = {"last_day", "last_7_days", "last_30_days"};
    for (size_t i = 0; i < counts.size(); ++i)
        r.add_number(kNames[i], counts[i]);
    return r;
}

Report link_report(const LinkTraffic& link) {
    Report r = Report::object();
    r.add("node", link.node);
    r.add("packed", windows_report(link.packed));
    r.add("bounced", windows_report(link.bounced));
    r.add("forwarded", windows_report(link.forwarded));
    return r;
}

Report problems_report(const StatusModel& model, platform::Clock& clock) {
    Report r = Report::object();
    Report errors = Report::list();
    for (const std::string& line : model.error_lines)
        errors.push(Report::text(line));
    r.add("error_lines", std::move(errors));
    Report unlisted = Report::list();
    for (const UnlistedAddress& u : model.unlisted) {
        // push gives back a reference to the element in the list, so the entry is filled in place.
        // The reference is not used again after the next push.
        Report& item = unlisted.push(Report::object());
        item.add("address", u.address);
        item.add_number("as_sender", u.as_sender);
        item.add_number("as_destination", u.as_destination);
        item.add("last_seen", journal_time_text(clock, u.last_arrived));
    }
    r.add("unlisted", std::move(unlisted));
    Report kept = Report::list();
    for (const KeptMessage& k : model.kept) {
        Report& item = kept.push(Report::object());
        item.add("source", k.source);
        item.add("arrived", journal_time_text(clock, k.arrived));
        item.add("from", k.from);
        item.add("to", k.to);
        item.add("subject", k.subject);
        item.add("why", k.why);
        Report failures = Report::list();
        for (const KeptFailure& f : k.failures) {
            Report& failure = failures.push(Report::object());
            failure.add("command", f.command);
            // Not every failure belongs to a node; the key appears when one is named.
            if (!f.node.empty())
                failure.add("node", f.node);
            failure.add("reason", f.reason);
        }
        // Moved in once complete: the loop above has to finish first. A message without failures
        // gets an empty list.
        item.add("failed", std::move(failures));
    }
    r.add("kept_for_the_next_run", std::move(kept));
    return r;
}

}  // namespace

// Shows the two largest units and rounds down, so 7384 seconds is "2 h 3 min" and 93784 is "1 d 2
// h", its minutes dropped. A negative age, from a file dated after `now`, shows as "0 s".
std::string age_text(int64_t seconds) {
    if (seconds < 0)
        seconds = 0;
    const int64_t days = seconds / 86400;
    // % and / bind equally and run left to right: first the rest of the day, then its hours.
    const int64_t hours = seconds % 86400 / 3600;
    const int64_t minutes = seconds % 3600 / 60;
    if (days > 0)
        return std::to_string(days) + " d " + std::to_string(hours) + " h";
    if (hours > 0)
        return std::to_string(hours) + " h " + std::to_string(minutes) + " min";
    if (minutes > 0)
        return std::to_string(minutes) + " min";
    return std::to_string(seconds) + " s";
}

// `window` is an index into kWindowDays and must be below its size; it is not checked. The indexes
// 0, 1 and 2 give "24 h", "7 d" and "30 d".
std::string window_name(size_t window) {
    const int64_t days = kWindowDays[window];
    return days == 1 ? "24 h" : std::to_string(days) + " d";
}

Report status_report(const StatusModel& model, platform::Clock& clock) {
    Report r = Report::object();
    r.add("kind", "status");
    r.add("node", model.node);
    r.add("time", journal_time_text(clock, model.now));
    // Whole hours, rounded down: a threshold of 5400 seconds is reported as 1.
    r.add_number("late_after_hours", model.late_after / 3600);
    // The lists of this level are added even when empty, so their keys can be relied on. They keep
    // the model's order; nothing is sorted here.
    Report outbound = Report::list();
    for (const NodeOutbound& n : model.outbound)
        outbound.push(node_report(n, model, clock));
    r.add("outbound", std::move(outbound));
    Report links = Report::list();
    for (const LinkTraffic& link : model.links)
        links.push(link_report(link));
    r.add("links", std::move(links));
    Report runs = Report::list();
    for (const JournalRun& run : model.runs)
        runs.push(run_report(clock, run));
    r.add("runs", std::move(runs));
    Report days = Report::list();
    for (const DayCount& d : model.per_day) {
        Report& day = days.push(Report::object());
        // The day number already stands for a local date, so no clock is needed to print it.
        day.add("day", date_of_day(d.day));
        day.add_number("messages", d.messages);
    }
    r.add("messages_per_day", std::move(days));
    r.add("problems", problems_report(model, clock));
    Report notes = Report::list();
    for (const std::string& n : model.notes)
        notes.push(Report::text(n));
    r.add("notes", std::move(notes));
    return r;
}

}  // namespace status

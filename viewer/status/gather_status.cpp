/*
 * Gathers everything the status display needs into one StatusModel. gather_status reads the
 * configuration first, since it names the journal and the log, then fills in the outbound, the
 * journal's figures and the last error lines. Only an unreadable configuration ends the work;
 * other trouble becomes a line in the model's notes, and the rest is still gathered. The helpers
 * turn journal rows into sorted lists and share the model's single reading of the clock.
 */
#include "viewer/status/gather_status.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

#include "common/address.h"
#include "formats/config_files.h"
#include "formats/journal_queries.h"
#include "formats/node_index_file.h"
#include "viewer/status/log_tail.h"
#include "viewer/status/outbound_nodes.h"
#include "viewer/viewed_file.h"

namespace status {

namespace {

// Seconds in a day; journal times and the clock are counted in seconds.
constexpr int64_t kDay = 86400;

std::vector<DomainEntry> read_domains(platform::FileSystem& fs, std::vector<std::string>& notes) {
    std::vector<DomainEntry> domains;
    const ViewedFile file = read_viewed_file(fs, kDomainFile);
    if (!file.bytes) {
        notes.push_back(std::string(kDomainFile) + ": " + file.problem +
                        "; the outbound is not shown");
        return domains;
    }
    // Stops before an incomplete record at the end, which could not be decoded.
    for (size_t at = 0; at + config_format::kDomainSize <= file.bytes->size();
         at += config_format::kDomainSize) {
        domains.push_back(
            decode_domain(std::string_view(*file.bytes).substr(at, config_format::kDomainSize)));
    }
    return domains;
}

// Orders addresses by number, so that 2:5020/9 comes before 2:5020/10, which sorting as text would
// reverse. The text comes last to keep a fixed order between spellings that parse alike.
auto address_key(const std::string& text) {
    const NetAddress a = parse_address(text);
    return std::make_tuple(a.zone, a.net, a.node, a.point, text);
}

std::vector<LinkTraffic> links_of(const std::vector<JournalLinkCount>& counts) {
    std::map<std::string, LinkTraffic> links;
    for (const JournalLinkCount& c : counts) {
        // The first row of a node creates its entry with the counts it will add to; further rows
        // of the same node, one per command, land in the same entry.
        LinkTraffic& link = links[c.node];
        link.node = c.node;
        // Every command other than BOUNCE and FORWARD is counted as packed.
        std::array<int64_t, 3>& into = c.command == "BOUNCE"    ? link.bounced
                                       : c.command == "FORWARD" ? link.forwarded
                                                                : link.packed;
        for (size_t i = 0; i < into.size(); ++i)
            into[i] += c.counts[i];
    }
    std::vector<LinkTraffic> list;
    for (auto& [node, link] : links)
        list.push_back(std::move(link));
    // The map was ordered by the text of the address, so the list is sorted again by number.
    std::sort(list.begin(), list.end(), [](const LinkTraffic& a, const LinkTraffic& b) {
        return address_key(a.node) < address_key(b.node);
    });
    return list;
}

// Every day from the first with mail to today, the days without mail as 0.
std::vector<DayCount> every_day(const std::vector<JournalDayCount>& days, int64_t today) {
    std::vector<DayCount> list;
    if (days.empty())
        return list;
    // Mail may be dated after today, for instance when the clock was set back; the chart then runs
    // to that day. `days` must be in ascending order, as front, back and the single pass below
    // rely on it.
    const int64_t last = std::max(today, days.back().day);
    // Limits the chart to its last kDaysCharted days, both ends included, hence the + 1.
    const int64_t first = std::max(days.front().day, last - kDaysCharted + 1);
    size_t i = 0;
    for (int64_t day = first; day <= last; ++day) {
        // i only moves forward, past days before the chart and days already shown. With mail on
        // days 100 (3) and 102 (5) and today 103, a chart long enough gives 3, 0, 5, 0.
        while (i < days.size() && days[i].day < day)
            ++i;
        const int64_t messages = i < days.size() && days[i].day == day ? days[i].messages : 0;
        list.push_back({day, messages});
    }
    return list;
}

bool listed(const std::vector<IndexRecord>& index, const NetAddress& a) {
    // As the tracker looks up: zone, net and node; the point is not compared.
    return std::any_of(index.begin(), index.end(), [&](const IndexRecord& r) {
        return r.zone == a.zone && r.net == a.net && r.node == a.node;
    });
}

std::vector<UnlistedAddress> unlisted_of(const std::vector<JournalAddressSeen>& seen,
                                         const std::vector<IndexRecord>& index) {
    std::vector<UnlistedAddress> list;
    for (const JournalAddressSeen& s : seen) {
        // Rows without an address cannot be looked up and are left out.
        if (s.address.empty() || listed(index, parse_address(s.address)))
            continue;
        list.push_back({s.address, s.as_sender, s.as_destination, s.last_arrived});
    }
    std::sort(list.begin(), list.end(), [](const UnlistedAddress& a, const UnlistedAddress& b) {
        return address_key(a.address) < address_key(b.address);
    });
    return list;
}

KeptMessage kept_of(const FoundMessage& f) {
    const JournalMessage& m = f.message;
    KeptMessage k;
    k.source = m.source;
    k.arrived = m.arrived;
    k.from = m.from_name + ", " + m.from_address;
    k.to = m.to_name + ", " + m.to_address;
    k.subject = m.subject;
    // A message can be kept without a reason of its own; the failed actions collected below then
    // tell more.
    k.why = m.fate_reason.empty() ? "an action failed" : m.fate_reason;
    for (const JournalAction& a : m.actions) {
        if (a.result == journal_format::kResultFailed)
            k.failures.push_back({a.command, a.node, a.reason});
    }
    return k;
}

void note_failure(StatusModel& model, const std::string& what, const std::string& error) {
    model.notes.push_back("the journal: " + what + ": " + error);
}

void read_index(platform::FileSystem& fs, StatusModel& model, JournalReader& journal) {
    const ViewedFile index = read_viewed_file(fs, kNodeIndexFile);
    // Checked before the journal is asked: without the index every address would look unlisted.
    if (!index.bytes) {
        model.notes.push_back(std::string(kNodeIndexFile) + ": " + index.problem +
                              "; unlisted systems are not shown");
        return;
    }
    std::string error;
    const auto seen =
        journal_addresses_since(journal, model.now - kWindowDays.back() * kDay, error);
    if (!seen) {
        note_failure(model, "addresses", error);
        return;
    }
    model.unlisted = unlisted_of(*seen, decode_index_records(*index.bytes));
}

void read_journal(platform::FileSystem& fs, const std::string& path, StatusModel& model) {
    const auto info = fs.stat(path);
    std::string error;
    std::unique_ptr<JournalReader> journal;
    if (!info)
        error = "No such file or directory";
    else if (info->kind != platform::FileKind::regular)
        error = "not a journal file";
    else
        journal = JournalReader::open(fs, path, error);
    // One check for all three cases above: no file, not a regular file, or a journal that does not
    // open. In each, error holds the reason.
    if (!journal) {
        model.notes.push_back(path + ": " + error +
                              "; the links, runs and kept messages are not shown");
        return;
    }
    std::array<int64_t, 3> since{};
    // One starting time per window: a window of 7 days begins 604800 seconds before now.
    for (size_t i = 0; i < since.size(); ++i)
        since[i] = model.now - kWindowDays[i] * kDay;
    // From here each query stands alone: a failure leaves its part of the model empty, adds a
    // note, and the next query still runs.
    if (const auto counts = journal_link_counts(*journal, since, error))
        model.links = links_of(*counts);
    else
        note_failure(model, "links", error);
    if (auto runs = last_journal_runs(*journal, kRunsShown, error))
        model.runs = std::move(*runs);
    else
        note_failure(model, "runs", error);
    if (const auto days = journal_messages_per_day(*journal, model.utc_offset, error))
        model.per_day = every_day(*days, (model.now + model.utc_offset) / kDay);
    else
        note_failure(model, "messages per day", error);
    read_index(fs, model, *journal);
    // The kept messages are asked for by the id of the first run in the list, so the runs must be
    // read before and front() needs at least one.
    if (model.runs.empty())
        return;
    if (const auto kept = kept_journal_messages(*journal, model.runs.front().id, kKeptShown, error))
        for (const FoundMessage& f : *kept)
            model.kept.push_back(kept_of(f));
    else
        note_failure(model, "kept messages", error);
}

void read_log(platform::FileSystem& fs, const std::string& path, StatusModel& model) {
    if (path.empty()) {
        model.notes.push_back("no LogFile in vorelin.conf; no error lines are shown");
        return;
    }
    std::string problem;
    auto lines = last_error_lines(fs, path, kErrorLinesShown, problem);
    if (!lines) {
        model.notes.push_back(path + ": " + problem + "; no error lines are shown");
        return;
    }
    model.error_lines = std::move(*lines);
}

}  // namespace

std::optional<StatusModel> gather_status(platform::FileSystem& fs, platform::Clock& clock,
                                         int64_t late_after, std::string& problem) {
    const ViewedFile config_file = read_viewed_file(fs, kConfigFile);
    if (!config_file.bytes) {
        problem = std::string(kConfigFile) + ": " + config_file.problem;
        return std::nullopt;
    }
    const ConfigRecord config = decode_config_file(*config_file.bytes);
    StatusModel model;
    // The clock is read once, so that all windows and day numbers refer to the same moment.
    model.now = static_cast<int64_t>(clock.now());
    model.utc_offset = clock.local(static_cast<std::time_t>(model.now)).utc_offset;
    model.node = config.main_address;
    model.late_after = late_after;
    model.outbound = read_outbound_nodes(fs, read_domains(fs, model.notes), model.notes);
    // Called once now, late_after and outbound are all set in the model it is given.
    finish_outbound(model);
    if (config.journal.empty())
        model.notes.push_back(
            "no journal switched on (Journal in vorelin.conf); the links, runs and kept messages "
            "are not shown");
    else
        read_journal(fs, config.journal, model);
    read_log(fs, config.log_file, model);
    return model;
}

// Day 0 is 1970-01-01. Years are counted from March, which puts the leap day at the end of the
// year. For day 0, z is 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10, which gives day 1,
// month 1 and year 369 + 1600 + 1 = 1970.
std::string date_of_day(int64_t day) {
    // Days to a civil date (proleptic Gregorian), after H. Hinnant.
    const int64_t z = day + 719468;
    // Division rounds towards zero, so a negative z is shifted first to round down; doe then stays
    // within 0 to 146096, the days of a 400-year era.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // From March on, five months in a row have 153 days, so this finds the month without a table;
    // mp 0 is March, 11 is February.
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    // January and February end a year that began in March and belong to the next calendar year.
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(y),
                  static_cast<long long>(m), static_cast<long long>(d));
    return text;
}

}  // namespace status

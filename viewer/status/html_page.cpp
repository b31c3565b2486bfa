/*
 * Writes a gathered status model out as one HTML page, returned as a string. status_html() puts
 * the frame around the section builders, which each return a closed fragment and walk the model in
 * the order it already has. The sections share td() and figure(), which insert what they are given
 * as it stands, so the callers first pass text such as addresses, subjects and log lines through
 * html_text(). Exact values go into data- attributes beside the rounded text shown. The class
 * names in the markup and the rules in kStyle have to be changed together.
 */
#include "viewer/status/html_page.h"

#include <cstdio>

#include "common/version.h"
#include "viewer/journal_time.h"
#include "viewer/status/gather_status.h"
#include "viewer/status/html_text.h"
#include "viewer/status/status_report.h"
#include "viewer/status/svg_chart.h"

namespace status {

namespace {

// The colours of packed, bounced and forwarded set both fill and background, because the same
// class marks a bar in the SVG and an HTML square in the legend. Below 600px the table heads are
// hidden and each cell shows its data-label instead. In print the row colour of tr.late goes, and
// the marks get a border in its place.
const char kStyle[] =
    ":root{color-scheme:light}"
    "body{font:15px/1.45 system-ui,-apple-system,'Segoe UI',Roboto,sans-serif;color:#1d2330;"
    "background:#f4f5f7;margin:0}"
    "header{background:#1f3b5a;color:#fff;padding:1rem}"
    "header h1{margin:0 0 .3rem;font-size:1.4rem}header p{margin:0}"
    "nav a{color:#cfe0f5;margin-right:1rem}"
    "main{max-width:1200px;margin:0 auto;padding:0 1rem 1rem}"
    "section{background:#fff;border:1px solid #d8dce3;border-radius:6px;padding:.8rem 1rem;"
    "margin:1rem 0}"
    "h2{margin:.2rem 0 .6rem;font-size:1.2rem}h3{font-size:1rem;margin:1rem 0 .4rem}"
    "table{border-collapse:collapse;width:100%}"
    "th,td{padding:.3rem .5rem;border-bottom:1px solid #e3e6eb;text-align:left;"
    "vertical-align:top}"
    "th{background:#eef1f5;font-weight:600}"
    ".n{text-align:right;font-variant-numeric:tabular-nums;white-space:nowrap}"
    "small{color:#5a6375}"
    "tr.late{background:#fff0ee}"
    ".mark{background:#b83227;color:#fff;border-radius:3px;padding:0 .35em;font-size:.8em;"
    "font-weight:700}"
    ".busy{background:#8a6d00;color:#fff;border-radius:3px;padding:0 .35em;font-size:.8em}"
    ".wide{overflow-x:auto}"
    ".none{color:#5a6375;font-style:italic}"
    ".cards{display:grid;grid-template-columns:repeat(auto-fill,minmax(210px,1fr));gap:.75rem;"
    "margin-bottom:1rem}"
    "figure{margin:0}.card{border:1px solid #e3e6eb;border-radius:4px;padding:.4rem}"
    "figcaption{font-weight:600;font-size:.9rem}"
    "svg.chart{width:100%;height:auto;display:block}"
    ".bar.packed,.legend .packed{fill:#2e6fb7;background:#2e6fb7}"
    ".bar.bounced,.legend .bounced{fill:#c0392b;background:#c0392b}"
    ".bar.forwarded,.legend .forwarded{fill:#2e9e5b;background:#2e9e5b}"
    ".bar.day{fill:#2e6fb7}"
    ".axis{stroke:#8a93a3;stroke-width:1}"
    "svg text{font-size:9px;fill:#4a5262}.label,.value{text-anchor:middle}"
    ".legend i{display:inline-block;width:.8em;height:.8em;margin:0 .3em 0 .8em;"
    "vertical-align:middle}"
    "ul.log{font-family:ui-monospace,monospace;font-size:.85rem;list-style:none;padding:0;"
    "margin:0;overflow-wrap:anywhere}"
    "ul.log li{padding:.15rem 0;border-bottom:1px solid #f0f1f4}"
    "details summary{cursor:pointer}details ul{margin:.3rem 0;padding-left:1.2rem;"
    "overflow-wrap:anywhere}"
    "footer{color:#5a6375;font-size:.8rem;text-align:center;padding:1rem}"
    "@media (max-width:600px){"
    "header h1{font-size:1.15rem}main{padding:0 .5rem}section{padding:.6rem}"
    "table.stack thead{display:none}"
    "table.stack tr{display:block;border-bottom:2px solid #d8dce3;padding:.3rem 0}"
    "table.stack td{display:flex;justify-content:space-between;gap:1rem;border:0;"
    "padding:.15rem .3rem;text-align:right;white-space:normal}"
    "table.stack td::before{content:attr(data-label);font-weight:600;text-align:left}"
    ".cards{grid-template-columns:1fr 1fr}}"
    "@media print{body{background:#fff}header{background:none;color:#000}nav{display:none}"
    "section{border:0;break-inside:avoid}.wide{overflow:visible}tr.late{background:none}"
    ".mark,.busy{border:1px solid #000;color:#000;background:none}}";

// Makes one table cell. The label repeats the column heading, since the narrow layout hides the
// heads and prints this attribute before the value. Both `label` and `inner` go in unescaped, so
// `inner` may hold markup and any outside text in it must be escaped beforehand.
std::string td(const char* label, const std::string& inner, const char* cls = "") {
    std::string cell = "<td data-label=\"";
    cell += label;
    cell += "\"";
    // An empty class leaves the attribute out; `cls` is read here, so it must not be null.
    if (*cls != '\0') {
        cell += " class=\"";
        cell += cls;
        cell += "\"";
    }
    // One element inside, so that the narrow layout keeps a figure and its
    // size together.
    return cell + "><span>" + inner + "</span></td>";
}

// A figure the test of the page and a reader both find by its name.
std::string figure(const char* field, int64_t value) {
    return std::string("<b data-field=\"") + field + "\">" + std::to_string(value) + "</b>";
}

// Shows a count with its total size after it. The exact bytes stay in data-bytes while the visible
// text is rounded: 1536 bytes read as "1.5 KiB" and keep "1536" in the attribute.
std::string count_and_size(const char* count_field, int64_t count, const char* size_field,
                           int64_t bytes) {
    std::string s = figure(count_field, count);
    // With nothing counted there is no size to show, so the cell is just a 0 and the size field is
    // absent from the page.
    if (count > 0) {
        s += " <small data-field=\"" + std::string(size_field) + "\" data-bytes=\"" +
             std::to_string(bytes) + "\">" + size_text(bytes) + "</small>";
    }
    return s;
}

// Covers three cases: no hold at all, a hold whose time is not known, where its problem text is
// shown instead, and a hold with a time. `clock` only formats that time; the comparison uses `now`
// from the caller.
std::string hold_cell(const NodeOutbound& n, platform::Clock& clock, int64_t now) {
    if (!n.hold)
        return "<span class=\"none\">none</span>";
    if (!n.hold->until)
        return html_text(n.hold->problem);
    // The end itself no longer counts: a hold that ends exactly at `now` reads "passed".
    const bool in_force = *n.hold->until > now;
    return std::string("<span data-field=\"hold_until\">") +
           html_text(journal_time_text(clock, *n.hold->until)) + "</span>" +
           (in_force ? " <small>in force</small>" : " <small>passed</small>");
}

// Lists the waiting files folded behind their number, so that a node with many of them does not
// stretch its row. Only exactly one gives "file"; zero gives "0 files".
std::string files_cell(const NodeOutbound& n, platform::Clock& clock) {
    std::string s = "<details><summary>" + std::to_string(n.items.size()) +
                    (n.items.size() == 1 ? " file" : " files") + "</summary><ul>";
    for (const WaitingItem& item : n.items) {
        s += "<li>" + std::string(item_kind_name(item.kind)) + " <code>" + html_text(item.file) +
             "</code> " + size_text(item.size);
        // The parts from here to the time are optional, and each brings its own separator, so
        // leaving one out leaves no stray comma or colon.
        if (item.missing)
            s += " <strong>missing</strong>";
        if (!item.flavour.empty())
            s += ", " + html_text(item.flavour);
        if (!item.requested.empty())
            s += ": " + html_text(item.requested);
        s += ", since " + html_text(journal_time_text(clock, item.since)) + "</li>";
    }
    return s + "</ul></details>";
}

std::string outbound_section(const StatusModel& m, platform::Clock& clock) {
    // Counts the flags the model already carries rather than comparing times again, so the number
    // in the heading agrees with the marked rows.
    size_t late = 0;
    for (const NodeOutbound& n : m.outbound)
        late += n.late ? 1 : 0;
    std::string s = "<section id=\"outbound\"><h2>Outbound</h2>";
    // The threshold is held in seconds and shown in whole hours: 108000 gives "30 hours".
    s += "<p>" + std::to_string(m.outbound.size()) + " nodes with mail waiting, <b id=\"late\">" +
         std::to_string(late) + "</b> waiting longer than <span id=\"late-after\">" +
         std::to_string(m.late_after / 3600) + " hours</span>.</p>";
    // The section is closed here, and no table with an empty body is written.
    if (m.outbound.empty())
        return s + "<p class=\"none\">Nothing waits in the outbound.</p></section>";
    s += "<div class=\"wide\"><table class=\"stack\"><thead><tr><th>Node</th>"
         "<th class=\"n\">Packets</th><th class=\"n\">Attaches</th><th class=\"n\">Requests</th>"
         "<th>Flavour</th><th>Oldest waiting</th><th>binkd hold until</th>"
         "<th class=\"n\">Sessions good / bad</th><th>Last error</th><th>Files</th></tr></thead>"
         "<tbody>";
    for (const NodeOutbound& n : m.outbound) {
        s += std::string("<tr") + (n.late ? " class=\"late\"" : "") + " data-node=\"" +
             html_text(n.address) + "\">";
        std::string node = html_text(n.address);
        // The word is added besides the row's class, because the background colour of the row is
        // dropped in print.
        if (n.late)
            node = "<span class=\"mark\">late</span> " + node;
        if (n.busy)
            node += " <span class=\"busy\">busy</span>";
        s += td("Node", node);
        s += td("Packets", count_and_size("packets", n.packets, "packet_bytes", n.packet_bytes),
                "n");
        s += td("Attaches", count_and_size("attaches", n.attaches, "attach_bytes", n.attach_bytes),
                "n");
        s += td("Requests",
                count_and_size("requests", n.requests, "request_bytes", n.request_bytes), "n");
        std::string flavours;
        for (const std::string& f : n.flavours)
            flavours += (flavours.empty() ? "" : ", ") + html_text(f);
        s += td("Flavour", flavours);
        // The age is measured from the time of the model and not from the clock, so it agrees with
        // the "As of" time at the top of the page. Without an oldest item the cell stays empty but
        // is still written, which keeps the columns aligned.
        s += td("Oldest waiting", n.oldest ? "<span data-field=\"waiting\" data-seconds=\"" +
                                                 std::to_string(m.now - *n.oldest) + "\">" +
                                                 age_text(m.now - *n.oldest) + "</span>"
                                           : "");
        s += td("binkd hold until", hold_cell(n, clock, m.now));
        // A node without session counts says "none", which differs from one with "0 / 0".
        s += td("Sessions good / bad",
                n.tries ? figure("good_sessions", n.tries->good) + " / " +
                              figure("bad_sessions", n.tries->bad)
                        : "<span class=\"none\">none</span>",
                "n");
        s += td("Last error", n.tries ? "<span data-field=\"last_error\">" +
                                            html_text(n.tries->last_error) + "</span>"
                                      : "");
        s += td("Files", files_cell(n, clock));
        s += "</tr>";
    }
    return s + "</tbody></table></div></section>";
}

// Draws the small chart of one link: one group per time window, and in it one bar each for packed,
// bounced and forwarded. A link with packed counts 2, 5 and 6 has those as the first bars of its
// three groups.
std::string link_chart(const LinkTraffic& link) {
    BarChart chart;
    chart.title = "Messages handed to " + link.node + " in the last 24 h, 7 d and 30 d";
    chart.width = 220;
    chart.height = 90;
    chart.values_on_bars = true;
    // `w` indexes the window list and the three count arrays alike, and each of those arrays has
    // three elements, so a further window needs larger arrays in the model too.
    for (size_t w = 0; w < kWindowDays.size(); ++w) {
        ChartGroup g;
        g.label = window_name(w);
        // The last string of each bar has to match a .bar rule in kStyle, which gives it the same
        // colour as its legend square.
        g.bars = {
            {link.packed[w], std::to_string(link.packed[w]) + " packed", "packed"},
            {link.bounced[w], std::to_string(link.bounced[w]) + " bounced", "bounced"},
            {link.forwarded[w], std::to_string(link.forwarded[w]) + " forwarded", "forwarded"}};
        chart.groups.push_back(std::move(g));
    }
    return bar_chart_svg(chart);
}

// Shows the same counts twice: as one chart card per link to compare at a glance, then as a table
// with the exact numbers. The legend text here and the chart title name the windows in fixed
// words, so they have to follow when kWindowDays changes.
std::string links_section(const StatusModel& m) {
    std::string s = "<section id=\"links\"><h2>Links</h2>";
    if (m.links.empty())
        return s + "<p class=\"none\">No mail was packed, bounced or forwarded in the last " +
               std::to_string(kWindowDays.back()) + " days.</p></section>";
    s += "<p class=\"legend\">Messages per link over the last 24 hours, 7 and 30 days:"
         "<i class=\"packed\"></i>packed<i class=\"bounced\"></i>bounced"
         "<i class=\"forwarded\"></i>forwarded</p><div class=\"cards\">";
    for (const LinkTraffic& link : m.links) {
        s += "<figure class=\"card\" data-link=\"" + html_text(link.node) + "\"><figcaption>" +
             html_text(link.node) + "</figcaption>" + link_chart(link) + "</figure>";
    }
    s += "</div><div class=\"wide\"><table class=\"stack\"><thead><tr><th rowspan=\"2\">Link</th>"
         "<th colspan=\"3\">Packed</th><th colspan=\"3\">Bounced</th>"
         "<th colspan=\"3\">Forwarded</th></tr><tr>";
    // Fills the second head row with the nine window names that go under the three headings
    // spanning three columns each; the Link heading spans both rows.
    for (int what = 0; what < 3; ++what)
        for (size_t w = 0; w < kWindowDays.size(); ++w)
            s += "<th class=\"n\">" + window_name(w) + "</th>";
    s += "</tr></thead><tbody>";
    static const char* const kWhat[] = {"packed", "bounced", "forwarded"};
    static const char* const kWhatLabel[] = {"Packed", "Bounced", "Forwarded"};
    for (const LinkTraffic& link : m.links) {
        s += "<tr data-link=\"" + html_text(link.node) + "\">" + td("Link", html_text(link.node));
        // The order has to match kWhat and kWhatLabel, since `what` indexes all three. With `what`
        // 1 and the 7-day window, the value comes from `bounced`, the field is "bounced_7d" and
        // the label starts with "Bounced".
        const std::array<int64_t, 3>* counts[] = {&link.packed, &link.bounced, &link.forwarded};
        for (int what = 0; what < 3; ++what) {
            for (size_t w = 0; w < kWindowDays.size(); ++w) {
                const std::string field =
                    std::string(kWhat[what]) + "_" + std::to_string(kWindowDays[w]) + "d";
                const std::string label = std::string(kWhatLabel[what]) + " " + window_name(w);
                s += td(label.c_str(), figure(field.c_str(), (*counts[what])[w]), "n");
            }
        }
        s += "</tr>";
    }
    return s + "</tbody></table></div></section>";
}

// Draws one bar per day, keeping the days without mail, so that the distance between bars stays
// true to the calendar.
std::string day_chart(const StatusModel& m) {
    BarChart chart;
    chart.title = "Messages per day";
    chart.width = 720;
    chart.height = 140;
    const size_t days = m.per_day.size();
    // Thins the labels so that they do not run into each other: up to 8 days each has one, beyond
    // that the step is a seventh of the days, rounded up. For 21 days it is 27 / 7 = 3, which
    // labels days 0, 3 and so on to 18, and the last day is added below, making eight.
    const size_t every = days <= 8 ? 1 : (days + 6) / 7;
    for (size_t i = 0; i < days; ++i) {
        const DayCount& d = m.per_day[i];
        ChartGroup g;
        const std::string date = date_of_day(d.day);
        // Cuts the year and its dash from the date, so "2027-01-01" becomes "01-01". The bar's own
        // text keeps the full date, also on days without a label.
        if (i % every == 0 || i + 1 == days)
            g.label = date.substr(5);
        g.bars = {{d.messages, date + ": " + std::to_string(d.messages) + " messages", "day"}};
        chart.groups.push_back(std::move(g));
    }
    return bar_chart_svg(chart);
}

std::string runs_section(const StatusModel& m, platform::Clock& clock) {
    std::string s = "<section id=\"runs\"><h2>Runs</h2>";
    // The chart and the table are decided separately, as the model holds them in separate lists.
    // This check also protects front() and back(), which need at least one day.
    if (!m.per_day.empty()) {
        s += "<figure id=\"per-day\"><figcaption>Messages per day, " +
             date_of_day(m.per_day.front().day) + " to " + date_of_day(m.per_day.back().day) +
             "</figcaption>" + day_chart(m) + "</figure>";
    }
    if (m.runs.empty())
        return s + "<p class=\"none\">No run in the journal.</p></section>";
    s += "<h3>The last runs</h3><div class=\"wide\"><table class=\"stack\"><thead><tr>"
         "<th class=\"n\">Run</th><th>Started</th><th>Ended</th><th class=\"n\">Messages</th>"
         "<th class=\"n\">Errors</th><th class=\"n\">Messages per second</th><th>Actions</th>"
         "</tr></thead><tbody>";
    for (const JournalRun& r : m.runs) {
        char rate[32];
        // The size limit makes snprintf cut an overlong number short instead of writing past the
        // buffer.
        std::snprintf(rate, sizeof rate, "%.1f", r.per_second);
        std::string actions;
        for (const auto& [command, count] : r.counts)
            actions +=
                (actions.empty() ? "" : ", ") + html_text(command) + " " + std::to_string(count);
        // Borrows the class of late nodes for its background colour only: here it marks a run with
        // at least one error.
        s += "<tr data-run=\"" + std::to_string(r.id) + "\"" +
             (r.errors > 0 ? " class=\"late\"" : "") + ">";
        s += td("Run", figure("run", r.id), "n");
        s += td("Started", html_text(journal_time_text(clock, r.started)));
        // An end of 0 means that the journal has no end for this run; without this check it would
        // be printed as if it were a real time.
        s += td("Ended", r.ended == 0 ? "not ended (under way, or stopped)"
                                      : html_text(journal_time_text(clock, r.ended)));
        s += td("Messages", figure("messages", r.messages), "n");
        s += td("Errors", figure("errors", r.errors), "n");
        s += td("Messages per second", std::string("<b data-field=\"per_second\">") + rate + "</b>",
                "n");
        s += td("Actions", actions);
        s += "</tr>";
    }
    return s + "</tbody></table></div></section>";
}

// Puts three separate lists under one heading. Each keeps its own subheading and says so in words
// when it is empty, so a reader can tell "none" from a part that was dropped.
std::string problems_section(const StatusModel& m, platform::Clock& clock) {
    std::string s =
        "<section id=\"problems\"><h2>Problems</h2><h3>The last error lines of the log</h3>";
    if (m.error_lines.empty()) {
        s += "<p class=\"none\">No line at <code>!</code> in the end of the log.</p>";
    } else {
        s += "<ul class=\"log\" id=\"error-lines\">";
        for (const std::string& line : m.error_lines)
            s += "<li>" + html_text(line) + "</li>";
        s += "</ul>";
    }
    s += "<h3>Unlisted senders and destinations, last " + std::to_string(kWindowDays.back()) +
         " days</h3>";
    if (m.unlisted.empty()) {
        s += "<p class=\"none\">None.</p>";
    } else {
        s += "<div class=\"wide\"><table class=\"stack\" id=\"unlisted\"><thead><tr>"
             "<th>Address</th><th class=\"n\">Messages from it</th>"
             "<th class=\"n\">Messages to it</th><th>Last seen</th></tr></thead><tbody>";
        for (const UnlistedAddress& u : m.unlisted) {
            s += "<tr data-address=\"" + html_text(u.address) + "\">" +
                 td("Address", html_text(u.address)) +
                 td("Messages from it", figure("as_sender", u.as_sender), "n") +
                 td("Messages to it", figure("as_destination", u.as_destination), "n") +
                 td("Last seen", html_text(journal_time_text(clock, u.last_arrived))) + "</tr>";
        }
        s += "</tbody></table></div>";
    }
    s += "<h3>Kept for the next run</h3>";
    if (m.kept.empty()) {
        s += "<p class=\"none\">The last run kept no message for a problem.</p>";
    } else {
        s += "<div class=\"wide\"><table class=\"stack\" id=\"kept\"><thead><tr><th>Message</th>"
             "<th>From</th><th>To</th><th>Subject</th><th>Why</th></tr></thead><tbody>";
        for (const KeptMessage& k : m.kept) {
            std::string why = "<b data-field=\"why\">" + html_text(k.why) + "</b>";
            // Adds one line per failed action below the main reason, as in "pack to 2:5030/7: Busy
            // for too long"; an action without a node leaves out the "to" part.
            for (const KeptFailure& f : k.failures) {
                why += "<br><small>" + html_text(f.command) +
                       (f.node.empty() ? "" : " to " + html_text(f.node)) + ": " +
                       html_text(f.reason) + "</small>";
            }
            s += "<tr data-source=\"" + html_text(k.source) + "\">" +
                 td("Message", "<code>" + html_text(k.source) + "</code>") +
                 td("From", html_text(k.from)) + td("To", html_text(k.to)) +
                 td("Subject", "<span data-field=\"subject\">" + html_text(k.subject) + "</span>") +
                 td("Why", why) + "</tr>";
        }
        s += "</tbody></table></div>";
    }
    return s + "</section>";
}

// Tells the reader which sources could not be read. This matters for the sections above, where a
// list may be empty for that reason and not because there was nothing to list. Without notes no
// section is written at all.
std::string notes_section(const StatusModel& m) {
    if (m.notes.empty())
        return "";
    std::string s = "<section id=\"notes\"><h2>Not shown</h2><ul>";
    for (const std::string& n : m.notes)
        s += "<li>" + html_text(n) + "</li>";
    return s + "</ul></section>";
}

}  // namespace

// Gives a size in the largest unit that fits, up to MiB: 1023 is "1023 B", 1024 is "1.0 KiB" and
// 1048576 is "1.0 MiB". There is no larger unit, so 5 GiB reads "5120.0 MiB".
std::string size_text(int64_t bytes) {
    if (bytes < 1024)
        return std::to_string(bytes) + " B";
    char text[32];
    const double kib = static_cast<double>(bytes) / 1024;
    if (kib < 1024)
        std::snprintf(text, sizeof text, "%.1f KiB", kib);
    else
        std::snprintf(text, sizeof text, "%.1f MiB", kib / 1024);
    return text;
}

// Builds the page from top to bottom. The clock is used for formatting times, while the moment
// shown as "As of" is the model's own, so a page written later from the same model still states
// when the data was gathered.
std::string status_html(const StatusModel& m, platform::Clock& clock) {
    // Escaped once, since the name goes into both the title and the heading.
    const std::string node = html_text(m.node);
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<title>Vorelin status of " +
        node + "</title><style>" + kStyle + "</style></head><body><header><h1>Vorelin status of " +
        "<span id=\"node\">" + node + "</span></h1><p>As of <time id=\"generated\">" +
        html_text(journal_time_text(clock, m.now)) +
        "</time></p><nav><a href=\"#outbound\">Outbound</a><a href=\"#links\">Links</a>"
        "<a href=\"#runs\">Runs</a><a href=\"#problems\">Problems</a></nav></header><main>";
    // The sections follow the order of the links in the head, whose targets are the ids the
    // builders write; renaming an id there breaks its link here. The notes come last and have no
    // link, as they are often absent.
    page += outbound_section(m, clock);
    page += links_section(m);
    page += runs_section(m, clock);
    page += problems_section(m, clock);
    page += notes_section(m);
    page += std::string("</main><footer>Written by vorelinview ") + kVersionText +
            "</footer></body></html>\n";
    return page;
}

}  // namespace status

/*
 * Tells whether one outbound file still waits, judged by its name and by what is on disk at the
 * moment. mailer_pickup first sorts out the name, then either matches the lines of a flow file
 * against the names in the subject or only asks whether the file is there. While the file is
 * there, the .hld and .try files of the same base name add the node's state. Nothing is kept
 * between calls.
 */
#include "viewer/mailer_pickup.h"

#include <vector>

#include "formats/outbound_names.h"
#include "viewer/journal_time.h"
#include "viewer/mailer_state.h"
#include "viewer/message_text.h"
#include "viewer/viewed_file.h"

namespace {

// Cuts at both kinds of separator, so a listed "C:\out\a.zip" and a plain "a.zip" compare as equal
// names.
std::string last_name(std::string_view path) {
    const size_t cut = path.find_last_of("/\\");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::vector<std::string> words_of(std::string_view text) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        // find gives npos when no blank follows, and min then closes the last word at the end of
        // the text. After trailing blanks end equals at, so no empty word is added.
        const size_t end = std::min(text.find(' ', at), text.size());
        if (end > at)
            words.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

bool names_a_file_of(std::string_view listed, const std::vector<std::string>& files) {
    const std::string name = last_name(listed);
    for (const std::string& f : files) {
        if (last_name(f) == name)
            return true;
    }
    return false;
}

// The lines of a flow file that carry the message's files, with what binkd
// has done with each.
Report flow_lines_of_message(std::string_view flow, std::string_view subject, bool& any_waiting) {
    Report lines = Report::list();
    const std::vector<std::string> files = words_of(subject);
    for (const std::string& raw : text_lines(flow)) {
        if (raw.empty())
            continue;
        const char prefix = raw.front();
        const bool has_prefix = prefix == '^' || prefix == '#' || prefix == '~';
        // Just one prefix character is taken off: "^/out/a.zip" is looked up as "/out/a.zip", a
        // line without prefix as it stands.
        const std::string_view listed = std::string_view(raw).substr(has_prefix ? 1 : 0);
        if (!names_a_file_of(listed, files))
            continue;
        Report& line = lines.push(Report::object());
        line.add("file", listed);
        line.add("status", prefix == '~' ? "marked as sent" : "waiting");
        // One line not marked "~" is enough to call the message waiting. The flag is only ever
        // raised here, so the caller must start it as false.
        any_waiting = any_waiting || prefix != '~';
    }
    return lines;
}

void add_node_state(platform::FileSystem& fs, platform::Clock& clock, const std::string& target,
                    Report& r) {
    const MailerState state = read_mailer_state(fs, mailer_base_of(target));
    if (state.hold) {
        Report hold = Report::object();
        if (state.hold->until) {
            hold.add("until", journal_time_text(clock, *state.hold->until));
            // A hold that ends exactly now is no longer in force.
            hold.add_truth("in_force", *state.hold->until > clock.now());
        } else {
            hold.add("problem", state.hold->problem);
        }
        r.add("binkd_hold", std::move(hold));
    }
    if (state.tries) {
        Report tries = Report::object();
        tries.add_number("good_sessions", state.tries->good);
        tries.add_number("bad_sessions", state.tries->bad);
        tries.add("last_error", state.tries->last_error);
        if (state.tries->cut)
            tries.add_truth("cut_short", true);
        r.add("binkd_tries", std::move(tries));
    }
}

}  // namespace

std::optional<Report> mailer_pickup(platform::FileSystem& fs, platform::Clock& clock,
                                    const std::string& target, std::string_view files) {
    const std::optional<OutboundName> name = parse_outbound_name(last_name(target));
    if (!name || name->kind == OutboundFileKind::busy ||
        name->kind == OutboundFileKind::second_busy)
        return std::nullopt;
    Report r = Report::object();
    const ViewedFile file = read_viewed_file(fs, target);
    const bool present = fs.stat(target).has_value();
    // A flow file that is there but gives no bytes falls through to the next branch and is told as
    // waiting, without lines.
    if (name->kind == OutboundFileKind::flow_file && file.bytes) {
        bool any_waiting = false;
        Report lines = flow_lines_of_message(*file.bytes, files, any_waiting);
        const bool listed = !lines.items().empty();
        r.add("status", !listed       ? "the flow file waits; no line names the message's files"
                        : any_waiting ? "waiting in the flow file"
                                      : "marked as sent in the flow file");
        r.add("lines", std::move(lines));
    } else if (present) {
        r.add("status", "waiting in the outbound");
    } else {
        r.add("status", "gone from the outbound: taken by the mailer");
    }
    // The node's state explains why a file waits, so a file that is gone gets none.
    if (present && name->kind != OutboundFileKind::packet)
        add_node_state(fs, clock, target, r);
    return r;
}

/*
 * Splits message text at its CRs and sorts the lines by how they begin into five lists. All five
 * are added to the report even when empty, so a reader of the report finds the same fields for
 * each message.
 */
#include "viewer/message_text.h"

namespace {

bool starts_with(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::vector<std::string> text_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (const char c : text) {
        // An LF is dropped wherever it stands, so "a\nb\r" is the one line "ab".
        if (c == '\n')
            continue;
        if (c == '\r') {
            lines.push_back(line);
            line.clear();
            open = false;
            continue;
        }
        line += c;
        open = true;
    }
    // Only bytes after the last CR make a further line: "a\r" gives one line, "a\rb" two.
    if (open)
        lines.push_back(line);
    return lines;
}

void add_message_text(Report& into, std::string_view text) {
    Report control = Report::list();
    Report via = Report::list();
    Report path = Report::list();
    Report seen_by = Report::list();
    Report body = Report::list();
    for (const std::string& line : text_lines(text)) {
        // Via and PATH lines start with 0x01 too, so they must be tested before the general case,
        // which would take them as control lines.
        if (starts_with(line, "\x01Via")) {
            via.push(Report::text(std::string_view(line).substr(1)));
        } else if (starts_with(line, "\x01PATH:")) {
            path.push(Report::text(std::string_view(line).substr(1)));
        } else if (starts_with(line, "\x01")) {
            control.push(Report::text(std::string_view(line).substr(1)));
        } else if (starts_with(line, "SEEN-BY:")) {
            seen_by.push(Report::text(line));
        } else {
            body.push(Report::text(line));
        }
    }
    into.add("control_lines", std::move(control));
    into.add("via_lines", std::move(via));
    into.add("path_lines", std::move(path));
    into.add("seen_by_lines", std::move(seen_by));
    into.add("text_lines", std::move(body));
}

#include "tracker/analysis/body_scanner.h"

#include <algorithm>
#include <utility>

BodyScanner::BodyScanner(LineHandler handle_line) : handle_line_(std::move(handle_line)) {}

// The bytes up to a NUL are the body; the NUL ends it and the open line.
size_t BodyScanner::feed(std::string_view bytes) {
    if (body_over_)
        return 0;
    const size_t nul = bytes.find('\0');
    take_body_text(bytes.substr(0, nul));
    if (nul == std::string_view::npos)
        return bytes.size();
    finish();
    body_over_ = true;
    return nul + 1;
}

// CR ends a line that has text; LF is dropped wherever it stands. Each is
// searched for once over the text, not byte by byte.
void BodyScanner::take_body_text(std::string_view text) {
    size_t at = 0;
    size_t next_lf = text.find('\n');
    while (at < text.size()) {
        const size_t cr = std::min(text.find('\r', at), text.size());
        if (whole_line_at(text, at, cr, next_lf)) {
            // Handed over where it lies: most lines need no copy.
            if (cr > at)
                handle_line_(text.substr(at, cr - at));
            at = cr + 1;
            continue;
        }
        while (next_lf < cr) {
            append_text(text.substr(at, next_lf - at));
            at = next_lf + 1;
            next_lf = text.find('\n', at);
        }
        append_text(text.substr(at, cr - at));
        if (cr == text.size())
            return;
        if (!line_.empty())
            complete_line();
        at = cr + 1;
    }
}

// A line that begins at `at` and ends with the CR at `cr`, all in this
// piece, with no LF to drop and within the cap.
bool BodyScanner::whole_line_at(std::string_view text, size_t at, size_t cr, size_t next_lf) const {
    return line_.empty() && cr < text.size() && next_lf > cr && cr - at < kMaxLineLength;
}

void BodyScanner::append_text(std::string_view text) {
    while (!text.empty()) {
        const size_t room = kMaxLineLength - line_.size();
        const size_t taken = std::min(room, text.size());
        line_.append(text.data(), taken);
        text.remove_prefix(taken);
        // A full buffer is a line of its own, whatever follows.
        if (line_.size() == kMaxLineLength)
            complete_line();
    }
}

void BodyScanner::finish() {
    if (!body_over_ && !line_.empty())
        complete_line();
}

void BodyScanner::complete_line() {
    handle_line_(line_);
    line_.clear();
}

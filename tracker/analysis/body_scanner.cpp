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

// CR ends a line that has text; the spans between are searched for at once.
void BodyScanner::take_body_text(std::string_view text) {
    while (!text.empty()) {
        const size_t cr = text.find('\r');
        append_without_line_feeds(text.substr(0, cr));
        if (cr == std::string_view::npos)
            return;
        if (!line_.empty())
            complete_line();
        text.remove_prefix(cr + 1);
    }
}

// LF is dropped wherever it stands.
void BodyScanner::append_without_line_feeds(std::string_view text) {
    while (!text.empty()) {
        const size_t lf = text.find('\n');
        append_text(text.substr(0, lf));
        if (lf == std::string_view::npos)
            return;
        text.remove_prefix(lf + 1);
    }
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

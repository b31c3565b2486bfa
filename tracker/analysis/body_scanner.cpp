#include "tracker/analysis/body_scanner.h"

#include <algorithm>
#include <utility>

namespace {

// NUL, CR and LF steer the scan; every other byte is text of the line.
bool is_text_byte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b > '\r' || (b != '\0' && b != '\r' && b != '\n');
}

// Where the run of text bytes that starts at `from` ends.
size_t text_run_end(std::string_view bytes, size_t from) {
    size_t at = from;
    while (at < bytes.size() && is_text_byte(bytes[at]))
        ++at;
    return at;
}

}  // namespace

BodyScanner::BodyScanner(LineHandler handle_line) : handle_line_(std::move(handle_line)) {
    line_.reserve(kMaxLineLength);
}

size_t BodyScanner::feed(std::string_view bytes) {
    if (body_over_)
        return 0;
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t run_end = text_run_end(bytes, at);
        append_text(bytes.substr(at, run_end - at));
        if (run_end == bytes.size())
            break;
        const char c = bytes[run_end];
        at = run_end + 1;
        if (c == '\0') {
            finish();
            body_over_ = true;
            return at;
        }
        if (c == '\r' && !line_.empty())
            complete_line();
        // LF is dropped wherever it stands.
    }
    return bytes.size();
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

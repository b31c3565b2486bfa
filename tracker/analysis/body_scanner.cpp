#include "tracker/analysis/body_scanner.h"

#include <utility>

BodyScanner::BodyScanner(LineHandler handle_line) : handle_line_(std::move(handle_line)) {
    line_.reserve(kMaxLineLength);
}

size_t BodyScanner::feed(std::string_view bytes) {
    if (body_over_)
        return 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\0') {
            finish();
            body_over_ = true;
            return i + 1;
        }
        if (c == '\n')
            continue;
        if (c == '\r') {
            if (!line_.empty())
                complete_line();
            continue;
        }
        line_.push_back(c);
        // A full buffer is a line of its own, whatever follows.
        if (line_.size() == kMaxLineLength)
            complete_line();
    }
    return bytes.size();
}

void BodyScanner::finish() {
    if (!body_over_ && !line_.empty())
        complete_line();
}

void BodyScanner::complete_line() {
    handle_line_(line_);
    line_.clear();
}

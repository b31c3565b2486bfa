/*
 * Copies text in runs: bytes that can be shown go over in one append, and the byte that ends a run
 * is replaced by its escape. shown_escaped is the appending form run on an empty string.
 */
#include "common/shown_text.h"

namespace {

bool shown_as_it_is(char c) {
    // Plain char may be signed; without the cast, bytes from 0x80 up would compare as negative and
    // be escaped.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte != 0x7F;
}

void append_escape(std::string& out, char c) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
        out += "\\r";
    } else if (c == '\n') {
        out += "\\n";
    } else if (c == '\t') {
        out += "\\t";
    } else {
        out += "\\x";
        // High digit first: 0x1B gives "1b".
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0F];
    }
}

}  // namespace

void append_shown_escaped(std::string& out, std::string_view text) {
    size_t at = 0;
    while (at < text.size()) {
        size_t run_end = at;
        while (run_end < text.size() && shown_as_it_is(text[run_end]))
            ++run_end;
        out.append(text.data() + at, run_end - at);
        if (run_end == text.size())
            break;
        append_escape(out, text[run_end]);
        at = run_end + 1;
    }
}

std::string shown_escaped(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    append_shown_escaped(shown, text);
    return shown;
}

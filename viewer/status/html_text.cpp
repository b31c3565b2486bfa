/*
 * Escapes in a single pass over the input, so the "&" of a reference just written is never escaped
 * again.
 */
#include "viewer/status/html_text.h"

#include <cstdio>

namespace status {

std::string html_text(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        switch (c) {
            case '&':
                out += "&amp;";
                continue;
            case '<':
                out += "&lt;";
                continue;
            case '>':
                out += "&gt;";
                continue;
            case '"':
                out += "&quot;";
                continue;
            case '\'':
                out += "&#39;";
                continue;
            default:
                break;
        }
        char ref[16];
        // Line ends and tabs count as control bytes here: a newline comes out as the four
        // characters \x0A. Taking the byte as unsigned is what makes 0x8E print as 142.
        if (b < 0x20 || b == 0x7F) {
            std::snprintf(ref, sizeof ref, "\\x%02X", b);
            out += ref;
        } else if (b >= 0x80) {
            std::snprintf(ref, sizeof ref, "&#%u;", b);
            out += ref;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace status

/*
 * Prints a report as indented text. to_text starts write_block at depth 0; for an object it hands
 * each field to write_named, which puts a scalar on the field's own line and sends a filled object
 * or list back to write_block one level deeper. Both only append to the one output string, so the
 * order of the report is the order of the lines. Texts pass through printable on the way out.
 */
#include "viewer/text_writer.h"

#include <cstdio>

namespace {

// "from_name" is shown as "from name".
std::string label(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        if (c == '_')
            c = ' ';
    }
    return out;
}

bool is_scalar(const Report& r) {
    return r.kind() != Report::Kind::object && r.kind() != Report::Kind::list;
}

std::string scalar(const Report& r) {
    switch (r.kind()) {
        case Report::Kind::text:
            return printable(r.bytes());
        case Report::Kind::number:
            return std::to_string(r.value());
        case Report::Kind::truth:
            return r.value() != 0 ? "yes" : "no";
        default:
            return "";
    }
}

void write_block(std::string& out, const Report& r, int depth);

void write_named(std::string& out, std::string_view name, const Report& value, int depth) {
    const std::string pad(static_cast<size_t>(depth) * 2, ' ');
    if (is_scalar(value)) {
        const std::string shown = scalar(value);
        out += pad + label(name) + (shown.empty() ? ":" : ": " + shown) + "\n";
        return;
    }
    // An empty words list skips this branch and is shown as (none), like other empty lists.
    if (value.on_one_line() && !value.items().empty()) {
        std::string line;
        for (const Report& item : value.items())
            line += (line.empty() ? "" : " ") + scalar(item);
        out += pad + label(name) + ": " + line + "\n";
        return;
    }
    const bool empty =
        value.kind() == Report::Kind::object ? value.fields().empty() : value.items().empty();
    if (empty) {
        out += pad + label(name) + ": (none)\n";
        return;
    }
    out += pad + label(name) + ":\n";
    write_block(out, value, depth + 1);
}

void write_block(std::string& out, const Report& r, int depth) {
    const std::string pad(static_cast<size_t>(depth) * 2, ' ');
    if (r.kind() == Report::Kind::object) {
        for (const auto& [name, value] : r.fields())
            write_named(out, name, value, depth);
        return;
    }
    if (r.kind() == Report::Kind::list) {
        size_t n = 0;
        for (const Report& item : r.items()) {
            ++n;
            if (is_scalar(item)) {
                const std::string shown = scalar(item);
                // An empty text gives a bare line break without the indent, so an empty line
                // carries no trailing blanks.
                out += (shown.empty() ? "" : pad + shown) + "\n";
            } else {
                out += pad + "[" + std::to_string(n) + "]\n";
                write_block(out, item, depth + 1);
            }
        }
        return;
    }
    out += pad + scalar(r) + "\n";
}

}  // namespace

std::string printable(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        // Where char is signed, 0x80 would widen to 0xFFFFFF80 and print with eight digits; as
        // unsigned char it gives \x80.
        const auto b = static_cast<unsigned char>(c);
        if (b == 0x01) {
            out += "^A";
        } else if (b < 0x20 || b >= 0x7F) {
            // An escape such as \x1B takes four characters and a NUL, so eight bytes are enough.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(b));
            out += escape;
        } else {
            out += c;
        }
    }
    return out;
}

std::string to_text(const Report& report) {
    std::string out;
    write_block(out, report, 0);
    return out;
}

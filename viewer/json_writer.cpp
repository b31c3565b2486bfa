/*
 * Turns a report tree into JSON text by appending to one string that is passed down by reference.
 * write_value picks the form by the node's kind; objects and lists call it again for their
 * children with the depth raised by one, so the recursion goes as deep as the tree. Field names
 * and texts both go through json_string, which keeps quoting and escaping in one place.
 */
#include "viewer/json_writer.h"

#include <cstdio>

namespace {

void indent(std::string& out, int depth) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
}

void write_value(std::string& out, const Report& r, int depth);

void write_object(std::string& out, const Report& r, int depth) {
    // The early return keeps an empty object on one line; the code below would put a blank line
    // between its braces.
    if (r.fields().empty()) {
        out += "{}";
        return;
    }
    out += "{\n";
    bool first = true;
    for (const auto& [name, value] : r.fields()) {
        // The comma goes before each field but the first, so none follows the last.
        if (!first)
            out += ",\n";
        first = false;
        indent(out, depth + 1);
        out += json_string(name);
        out += ": ";
        write_value(out, value, depth + 1);
    }
    out += '\n';
    indent(out, depth);
    out += '}';
}

void write_list(std::string& out, const Report& r, int depth) {
    if (r.items().empty()) {
        out += "[]";
        return;
    }
    out += "[\n";
    bool first = true;
    for (const Report& item : r.items()) {
        if (!first)
            out += ",\n";
        first = false;
        indent(out, depth + 1);
        write_value(out, item, depth + 1);
    }
    out += '\n';
    indent(out, depth);
    out += ']';
}

void write_value(std::string& out, const Report& r, int depth) {
    switch (r.kind()) {
        case Report::Kind::object:
            write_object(out, r, depth);
            break;
        case Report::Kind::list:
            write_list(out, r, depth);
            break;
        case Report::Kind::text:
            out += json_string(r.bytes());
            break;
        case Report::Kind::number:
            out += std::to_string(r.value());
            break;
        case Report::Kind::truth:
            out += r.value() != 0 ? "true" : "false";
            break;
    }
}

}  // namespace

std::string json_string(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                continue;
            case '\\':
                out += "\\\\";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '\t':
                out += "\\t";
                continue;
            default:
                break;
        }
        if (b < 0x20 || b >= 0x7F) {
            char escape[8];
            // b is at most 255, so the six characters and the ending NUL fit into eight bytes.
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(b));
            out += escape;
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

std::string to_json(const Report& report) {
    std::string out;
    write_value(out, report, 0);
    out += '\n';
    return out;
}

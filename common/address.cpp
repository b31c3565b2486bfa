/*
 * Turns address text into the 16-bit parts of a NetAddress and writes them back. parse_address
 * works from left to right and returns at the first empty zone, net or node, so the parts after it
 * stay 0. Every number passes through decimal_value and is then cut to 16 bits by low16.
 */
#include "common/address.h"

#include <algorithm>
#include <cstdio>

#include "common/field_cursor.h"

long decimal_value(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                               text[i] == '\r' || text[i] == '\v' || text[i] == '\f')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Unsigned, so a long run of digits wraps and the low 16 bits stay right.
    unsigned long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<unsigned long>(
                                 text[i] - '0');  // wraps like the C conversion's low bits
    }
    return negative ? -static_cast<long>(value) : static_cast<long>(value);
}

namespace {

// Numbers out of range wrap: 70000 becomes 4464 and -1 becomes 65535.
uint16_t low16(std::string_view text) {
    return static_cast<uint16_t>(decimal_value(text));
}

// Where the node number ends: the first '.' or '@', else npos.
size_t point_or_domain_mark(std::string_view rest) {
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '.' || rest[i] == '@')
            return i;
    }
    return std::string_view::npos;
}

}  // namespace

NetAddress parse_address(std::string_view text) {
    NetAddress a;
    size_t node_start = 0;
    if (!text.empty() && text[0] == '/') {
        node_start = 1;
    } else {
        // Zone and net are taken from the C text; the node from all of it.
        const std::string_view c_text = up_to_nul(text);
        const FieldSpan zone = field_span(c_text, 0, ':');
        if (zone.text.empty())
            return a;
        a.zone = low16(zone.text);
        const FieldSpan net = field_span(c_text, zone.next, '/');
        if (net.text.empty())
            return a;
        a.net = low16(net.text);
        node_start = net.next;
    }
    // substr throws when its start lies past the end, so the start is held to the size.
    const std::string_view rest = text.substr(std::min(node_start, text.size()));
    const size_t node_end = point_or_domain_mark(rest);
    const std::string_view node = rest.substr(0, node_end);
    if (node.empty())
        return a;
    a.node = low16(node);
    if (node_end == std::string_view::npos || rest[node_end] == '@')
        return a;
    const std::string_view point_part = rest.substr(node_end + 1);
    // Without an '@' find gives npos, and the point is read from all that is left.
    a.point = low16(point_part.substr(0, point_part.find('@')));
    return a;
}

bool has_address_number(std::string_view text) {
    const std::string_view address = text.substr(0, text.find('@'));
    return address.find_first_of("0123456789") != std::string_view::npos;
}

std::string address_domain(std::string_view text) {
    const size_t at = text.find('@');
    return at == std::string_view::npos ? std::string() : std::string(text.substr(at));
}

std::string format_address(const NetAddress& a) {
    // The longest text, four parts of 65535, takes 23 characters and the closing NUL.
    char text[32];
    if (a.point != 0) {
        std::snprintf(text, sizeof text, "%d:%d/%d.%d", a.zone, a.net, a.node, a.point);
    } else {
        std::snprintf(text, sizeof text, "%d:%d/%d", a.zone, a.net, a.node);
    }
    return text;
}

std::string format_address_3d(const NetAddress& a) {
    char text[32];
    std::snprintf(text, sizeof text, "%u:%u/%u", a.zone, a.net, a.node);
    return text;
}

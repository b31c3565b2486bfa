/*
 * Turns single words of the configuration text into values and back. Names are looked up in small
 * token tables, while numbers, addresses and zone lists all rest on parse_number16 for their range
 * check. A reader that fails returns a message quoting the word but not the keyword, which is left
 * to the caller. Nothing is kept between calls; the tables are constant.
 */
#include "setup/conf_values.h"

#include <vector>

#include "common/field_cursor.h"
#include "stringlib/quarvel.h"

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// The length check keeps a lone '"' from counting as both the opening and the closing quote, and
// keeps front() and back() off an empty text.
bool enclosed_in_quotes(std::string_view text) {
    return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

std::string quoted_word(std::string_view word) {
    return "'" + std::string(word) + "'";
}

// GetToken takes NUL-terminated texts, not views.
int32_t lookup(const TokenEntry* table, std::string_view word) {
    const std::string text(word);
    return GetToken(table, text.c_str(), 0, 0);
}

// No has a value of its own, not 0, because 0 is the value of the row that ends the table and
// stands for "no match".
enum YesNo : int32_t { kYes = 1, kNo = 2 };
const TokenEntry kYesNo[] = {{"Yes", kYes}, {"No", kNo}, {"", 0}};

// Removed-message modes are stored plus one: 0 marks "not a keyword".
const TokenEntry kRemovedModes[] = {
    {"Continue", 1}, {"EndScript", 2}, {"EndAllScripts", 3}, {"", 0}};

bool is_number16(std::string_view word) {
    return parse_number16(word).ok();
}

}  // namespace

// Only the outer pair is taken off and there are no escapes, so quotes further inside stay as they
// are.
std::string unquote_text(std::string_view raw) {
    if (enclosed_in_quotes(raw))
        raw = raw.substr(1, raw.size() - 2);
    return std::string(raw);
}

std::string quote_text(std::string_view text) {
    // A ';' after a blank would read as a comment left after the value.
    const bool holds_comment_mark =
        text.find(" ;") != std::string_view::npos || text.find("\t;") != std::string_view::npos;
    // A text that already has quotes around it gets a second pair, because unquote_text would
    // otherwise strip the first. The empty text becomes "" so that its line still has a value.
    const bool needs_quotes = text.empty() || is_blank(text.front()) || is_blank(text.back()) ||
                              enclosed_in_quotes(text) || holds_comment_mark;
    if (!needs_quotes)
        return std::string(text);
    return "\"" + std::string(text) + "\"";
}

ValueOr<uint8_t> parse_yes_no(std::string_view word) {
    switch (lookup(kYesNo, word)) {
        case kYes:
            return {1, ""};
        case kNo:
            return {0, ""};
        default:
            return {0, quoted_word(word) + " is not Yes or No"};
    }
}

const char* format_yes_no(uint8_t flag) {
    return flag != 0 ? "Yes" : "No";
}

ValueOr<uint16_t> parse_removed_mode(std::string_view word) {
    const int32_t named = lookup(kRemovedModes, word);
    if (named != 0)
        return {static_cast<uint16_t>(named - 1), ""};
    // A number's own error is replaced by one that lists the names, so 65536 gets that message as
    // well. EndAllScripts gives 3 - 1 = 2, and so does the plain number 2.
    ValueOr<uint16_t> number = parse_number16(word);
    if (!number.ok())
        number.error = quoted_word(word) + " is not Continue, EndScript, EndAllScripts or a number";
    return number;
}

std::string format_removed_mode(uint16_t mode) {
    for (const TokenEntry* row = kRemovedModes; row->value != 0; ++row) {
        if (row->value - 1 == mode)
            return row->text;
    }
    return std::to_string(mode);
}

ValueOr<uint16_t> parse_number16(std::string_view word) {
    const std::string text(word);
    if (!IsInteger(text.c_str()))
        return {0, quoted_word(word) + " is not a number"};
    // Leading zeros do not count towards the length: 000012 has two digits that matter. Longer
    // numbers are refused before std::stoul, which throws when a value does not fit; five digits
    // always do, and the check against 0xFFFF settles 65536 to 99999.
    const size_t first = text.find_first_not_of('0');
    if (first != std::string::npos && text.size() - first > 5)
        return {0, quoted_word(word) + " is larger than 65535"};
    const unsigned long value = std::stoul(text);
    if (value > 0xFFFF)
        return {0, quoted_word(word) + " is larger than 65535"};
    return {static_cast<uint16_t>(value), ""};
}

// The domain is cut off first, so that a ':', '/' or '.' in it cannot be mistaken for a separator.
// In 2:5020/100.1 the parts are then 2, 5020, 100 and 1, and a surplus separator ends up inside a
// part and fails the number check.
bool is_address_text(std::string_view text) {
    const size_t at = text.find('@');
    if (at != std::string_view::npos) {
        const std::string_view domain = text.substr(at + 1);
        if (domain.empty() || domain.find_first_of(" \t") != std::string_view::npos)
            return false;
        text = text.substr(0, at);
    }
    const size_t colon = text.find(':');
    const size_t slash = text.find('/');
    if (colon == std::string_view::npos || slash == std::string_view::npos || slash < colon)
        return false;
    const size_t dot = text.find('.', slash);
    // Without a dot the count is huge, and substr stops at the end of the text.
    const std::string_view node = text.substr(slash + 1, dot - (slash + 1));
    const bool point_ok = dot == std::string_view::npos || is_number16(text.substr(dot + 1));
    return is_number16(text.substr(0, colon)) &&
           is_number16(text.substr(colon + 1, slash - colon - 1)) && is_number16(node) && point_ok;
}

ValueOr<ZoneNet> parse_zone_net(std::string_view word) {
    const size_t colon = word.find(':');
    const std::string_view zone = word.substr(0, colon);
    const std::string_view net =
        colon == std::string_view::npos ? std::string_view() : word.substr(colon + 1);
    if (colon == std::string_view::npos || !is_number16(zone) || !is_number16(net))
        return {{}, quoted_word(word) + " is not zone:net"};
    // The texts are kept as written, so a zone of 02 does not turn into 2.
    return {{std::string(zone), std::string(net)}, ""};
}

// Fields are taken with substr at commas, as the tracker splits the list.
ValueOr<std::string> parse_zone_list(std::string_view word) {
    if (word == "-")
        return {"", ""};
    const std::string list(word);
    FieldCursor fields(list);
    while (!fields.at_end()) {
        const std::string field = fields.next(',');
        // Empty fields are let through, so 1,,2 is accepted and returned unchanged.
        if (!field.empty() && !is_number16(field.c_str())) {
            return {"", quoted_word(word) + " is not a list of zone numbers (" +
                            quoted_word(field) + " is not a number from 0 to 65535)"};
        }
    }
    return {list, ""};
}

std::string format_zone_list(std::string_view zone_list) {
    // The "-" holds the list's place among the blank-separated words; without it a following
    // Default would stand where the zone list belongs.
    return zone_list.empty() ? "-" : std::string(zone_list);
}

// The value syntax of vorelin.conf that several keywords share: texts that
// may be quoted, Yes/No, 16-bit numbers, addresses, zone:net selectors and
// zone lists. Each reader has its writer beside it, so that the text form
// always reads back to the same value.
#ifndef VORELIN_SETUP_CONF_VALUES_H
#define VORELIN_SETUP_CONF_VALUES_H

#include <cstdint>
#include <string>
#include <string_view>

// A value read from the text, or why it could not be read.
template <typename T>
struct ValueOr {
    T value{};
    std::string error;  // empty when `value` holds the result
    bool ok() const { return error.empty(); }
};

// A text value: the rest of the line, without the double quotes when the
// whole of it is enclosed in them (so that blanks at its ends survive).
std::string unquote_text(std::string_view raw);
// The text as the rest of a line that unquote_text reads back to it.
std::string quote_text(std::string_view text);

ValueOr<uint8_t> parse_yes_no(std::string_view word);
const char* format_yes_no(uint8_t flag);

// What the tracker does once a script has moved or deleted the message:
// Continue (0), EndScript (1), EndAllScripts (2), or any number.
ValueOr<uint16_t> parse_removed_mode(std::string_view word);
std::string format_removed_mode(uint16_t mode);

// A decimal number of 0 to 65535, digits only.
ValueOr<uint16_t> parse_number16(std::string_view word);

// zone:net/node, optionally .point and @domain; every number 0 to 65535.
bool is_address_text(std::string_view text);

// "2:5020": the zone and net texts of an AKA's destination selector.
struct ZoneNet {
    std::string zone_text;
    std::string net_text;
};
ValueOr<ZoneNet> parse_zone_net(std::string_view word);

// Comma-separated zone numbers, or "-" for none.
ValueOr<std::string> parse_zone_list(std::string_view word);
std::string format_zone_list(std::string_view zone_list);

#endif

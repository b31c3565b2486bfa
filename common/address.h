// Address texts: reading one into a NetAddress, its domain part, and writing
// it back in the full or the three-part form. One parser for all programs.
#ifndef VORELIN_COMMON_ADDRESS_H
#define VORELIN_COMMON_ADDRESS_H

#include <string>
#include <string_view>

#include "formats/net_address.h"

// Zone:net/node.point@domain; every part that cannot be read is 0.
NetAddress parse_address(std::string_view text);

// True when the parser finds at least one number in `text` (before any
// domain); "garbage" and "--help" have none, "/100" has one.
bool has_address_number(std::string_view text);

// The text from the first '@' on ("@testnet"), or empty.
std::string address_domain(std::string_view text);

// "1:234/56.7", or "1:234/56" when the point is 0.
std::string format_address(const NetAddress& address);

// "1:234/56": zone, net and node; the point is never shown.
std::string format_address_3d(const NetAddress& address);

// The decimal conversion of every number in the suite's texts: leading
// blanks skipped, an optional sign, digits up to the first other byte, 0
// without digits; callers keep the low 16 bits where a field is 16-bit.
long decimal_value(std::string_view text);

#endif

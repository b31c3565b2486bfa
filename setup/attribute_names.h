// The packing attribute masks of vorelin.cfg in words: the scripts' attribute
// names ("SNT K/S") for the bits set, "None" for no bit, or a decimal number
// for a mask that names cannot show. The masks are compact: bits 0-9 are
// attribute bits 0-9, bits 10-14 are attribute bits 11-15.
#ifndef VORELIN_SETUP_ATTRIBUTE_NAMES_H
#define VORELIN_SETUP_ATTRIBUTE_NAMES_H

#include <cstdint>
#include <string>
#include <string_view>

#include "setup/conf_values.h"

// The inverse of attributes_from_compact_mask; attribute bit 10, which has
// no meaning, has no place in a compact mask and is dropped.
uint16_t compact_mask_from_attributes(uint16_t attributes);

// Names are separated by blanks or commas and read in any letter case.
ValueOr<uint16_t> parse_attribute_mask(std::string_view value);
std::string format_attribute_mask(uint16_t compact_mask);

#endif

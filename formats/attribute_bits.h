// The fifteen attribute bits of a stored message by the names that scripts,
// the log and vorelin.conf give them ("K/S"), in bit order. 0x0400 has no
// meaning and so no name.
#ifndef VORELIN_FORMATS_ATTRIBUTE_BITS_H
#define VORELIN_FORMATS_ATTRIBUTE_BITS_H

#include <cstdint>
#include <span>

struct AttributeBit {
    const char* name;
    uint16_t mask;
};

std::span<const AttributeBit> attribute_bits();

// The name of a single attribute bit; empty for 0x0400 and any other mask.
const char* attribute_bit_name(uint16_t mask);

#endif

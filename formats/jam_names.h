// The names the JAM format gives its subfield identifiers and message
// attribute bits, for tools that show a base to a person. The writer needs
// only the few identifiers of jam_format.h; these cover the whole format.
#ifndef VORELIN_FORMATS_JAM_NAMES_H
#define VORELIN_FORMATS_JAM_NAMES_H

#include <cstdint>
#include <span>

// "OADDRESS", "SENDERNAME", "FTSKLUDGE", ...; empty for an identifier the
// format does not define.
const char* jam_subfield_name(uint16_t id);

struct JamAttributeBit {
    const char* name;
    uint32_t mask;
};

// Every named bit of the attribute word, in bit order.
std::span<const JamAttributeBit> jam_attribute_bits();

#endif

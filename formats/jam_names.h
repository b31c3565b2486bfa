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

// The lastread file (.jlr): one 16-byte record per user.
namespace jam_lastread {
inline constexpr size_t kRecordSize = 16;
inline constexpr size_t kUserCrc = 0;
inline constexpr size_t kUserId = 4;
inline constexpr size_t kLastRead = 8;
inline constexpr size_t kHighRead = 12;
}  // namespace jam_lastread

inline constexpr uint32_t kJamDeleted = 0x80000000;

// Index records of deleted or never written messages hold this offset.
inline constexpr uint32_t kJamNoHeader = 0xFFFFFFFF;

#endif

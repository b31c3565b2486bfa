// Little-endian numbers and NUL-terminated fixed-width texts inside binary
// records. Every on-disk format of the suite is read and written through
// these, field by field, never by copying a structure.
#ifndef VORELIN_PLATFORM_BYTE_FIELDS_H
#define VORELIN_PLATFORM_BYTE_FIELDS_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace platform {

inline uint16_t get_u16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t get_u32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline void put_u16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

inline void put_u32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// The text of a field of `width` bytes: up to its first NUL, and never more
// than width - 1 characters, the most a field can hold with its terminator.
inline std::string get_text(const unsigned char* p, size_t width) {
    const size_t limit = width - 1;
    size_t n = 0;
    while (n < limit && p[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

// Writes `text` into a field of `width` bytes, cut to width - 1 characters,
// and fills the rest with NUL.
inline void put_text(unsigned char* p, size_t width, std::string_view text) {
    const size_t n = text.size() < width - 1 ? text.size() : width - 1;
    std::memcpy(p, text.data(), n);
    std::memset(p + n, 0, width - n);
}

}  // namespace platform

#endif

/*
 * Splits text into fields and looks up keywords. substr and substr_ex differ only in the delimiter
 * test they hand to take_field, and a caller walks a line by passing each returned position to the
 * next call. No output size is passed, so the caller's buffer must hold the longest field plus its
 * NUL.
 */
#include "stringlib/quarvel.h"

#include <cstring>

#define QUARVEL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

int char_in_set(int character, const char* set) {
    // Both sides are compared as unsigned bytes, so 0xC4 matches whether or not plain char is
    // signed.
    const unsigned char c = static_cast<unsigned char>(character);
    for (const char* p = set; *p != '\0'; ++p) {
        if (static_cast<unsigned char>(*p) == c)
            return 1;
    }
    return 0;
}

// The one field-taking loop; `is_delimiter` says whether a byte ends a field.
template <typename IsDelimiter>
uint32_t take_field(const char* source, char* output, uint32_t position, IsDelimiter is_delimiter) {
    // Cleared before the source is measured, so every return leaves a valid string. It also means
    // that the two buffers must not overlap.
    output[0] = '\0';
    const uint32_t length = static_cast<uint32_t>(std::strlen(source));
    if (length == 0 || position >= length)
        return position;

    uint32_t at = position;
    // With spaces as delimiters, "  a  b  " from 0 starts its field at 2, ends it at 3 and returns
    // 5, where "b" begins.
    while (at < length && is_delimiter(source[at]))
        ++at;
    if (at == length)
        return length;

    uint32_t out = 0;
    while (at < length && !is_delimiter(source[at]))
        output[out++] = source[at++];
    output[out] = '\0';
    if (at == length)
        return length;

    while (at < length && is_delimiter(source[at]))
        ++at;
    return at;
}

unsigned char fold(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

bool same_word(const char* a, const char* b, bool case_sensitive) {
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a);
        unsigned char y = static_cast<unsigned char>(*b);
        if (!case_sensitive) {
            x = fold(x);
            y = fold(y);
        }
        if (x != y)
            return false;
        // Reached only when the bytes are equal, so a NUL here ends both words; "PACK" and
        // "PACKPKT" already differ at the fifth byte.
        if (x == '\0')
            return true;
    }
}

}  // namespace

QUARVEL_EXPORT uint32_t substr(const char* source, char* output, uint32_t position, int delimiter) {
    const char d = static_cast<char>(delimiter & 0xFF);
    // Delimiter 0 never matches a byte of the source: the rest of the line.
    return take_field(source, output, position, [d](char c) { return d != '\0' && c == d; });
}

QUARVEL_EXPORT uint32_t substr_ex(const char* source, char* output, uint32_t position,
                                  const char* delimiters) {
    return take_field(source, output, position,
                      [delimiters](char c) { return char_in_set(c, delimiters) != 0; });
}

QUARVEL_EXPORT int32_t GetToken(const TokenEntry* table, const char* word, int32_t default_value,
                                int case_sensitive) {
    // The value is tested before the text is read, so the closing row may have a null text.
    for (const TokenEntry* row = table; row->value != 0; ++row) {
        if (same_word(row->text, word, case_sensitive != 0))
            return row->value;
    }
    return default_value;
}

QUARVEL_EXPORT int IsInteger(const char* text) {
    if (text[0] == '\0')
        return 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (!is_digit(static_cast<unsigned char>(*p)))
            return 0;
    }
    return 1;
}

QUARVEL_EXPORT int is_digit(int character) {
    const int c = character & 0xFF;
    return (c >= '0' && c <= '9') ? 1 : 0;
}

// libquarvel: the field-splitting and keyword-lookup functions that every
// parser of the suite rests on. Plain C linkage, no state, no allocation.
#ifndef VORELIN_STRINGLIB_QUARVEL_H
#define VORELIN_STRINGLIB_QUARVEL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// One row of a keyword table. A table ends at the first row whose value is 0.
typedef struct TokenEntry {
    const char* text;
    int32_t value;
} TokenEntry;

// Copies the next field of `source` from `position` up to `delimiter` into
// `output` and returns the position where the field after it begins. Runs of
// delimiters count as one; delimiter 0 takes the rest of the text.
uint32_t substr(const char* source, char* output, uint32_t position, int delimiter);

// As substr, with any byte of the NUL-terminated `delimiters` ending a field.
uint32_t substr_ex(const char* source, char* output, uint32_t position, const char* delimiters);

// Value of the first row whose keyword equals `word` (ASCII A-Z folded unless
// `case_sensitive`), or `default_value`.
int32_t GetToken(const TokenEntry* table, const char* word, int32_t default_value,
                 int case_sensitive);

// 1 when `text` is non-empty and made of decimal digits only.
int IsInteger(const char* text);

// 1 when the low byte of `character` is a decimal digit.
int is_digit(int character);

#ifdef __cplusplus
}
#endif

#endif

/*
 * Splits a text into words through the shared field splitter, with the blank as separator.
 */
#include "tracker/script/script_words.h"

#include "common/field_cursor.h"

std::vector<std::string> blank_separated_words(const std::string& text) {
    return all_fields(text, ' ');
}

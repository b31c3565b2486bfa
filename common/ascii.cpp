/*
 * Folds and compares whole strings through the header's single-character ascii_upper, so bytes
 * other than ASCII letters match only themselves.
 */
#include "common/ascii.h"

#include <algorithm>

std::string ascii_upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = ascii_upper(c);
    return upper;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return ascii_upper(x) == ascii_upper(y);
           });
}

/*
 * Matches file names against masks and orders them, both through the same ASCII-only upper().
 * wildcard_match() tries the whole pattern with glob() first and, for a trailing ".*", once more
 * without it.
 */
#include "platform/wildcard.h"

#include <algorithm>

namespace platform {
namespace {

// Works on unsigned bytes, so those above 127 stay unchanged and sort after ASCII.
unsigned char upper(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 32) : u;
}

// Iterative glob with one backtrack point: linear enough for file names.
bool glob(std::string_view pattern, std::string_view name) {
    size_t p = 0, n = 0;
    size_t star = std::string_view::npos, star_n = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            star_n = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || upper(pattern[p]) == upper(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            // Lets the last '*' take one more character and retries from there. "*.msg" against
            // "a.b.msg" first fails at 'b'; the star then grows to "a.b" and the rest fits.
            p = star + 1;
            n = ++star_n;
        } else {
            return false;
        }
    }
    // Stars left over match nothing, so "a*" fits "a".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

}  // namespace

bool has_wildcards(std::string_view pattern) {
    return pattern.find_first_of("*?") != std::string_view::npos;
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
    if (glob(pattern, name))
        return true;
    // "*.*" finds "README" this way: the name has no dot, and the remaining "*" matches it.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos) {
        return glob(pattern.substr(0, pattern.size() - 2), name);
    }
    return false;
}

std::string folded_upper(std::string_view text) {
    std::string folded(text);
    for (char& c : folded)
        c = static_cast<char>(upper(c));
    return folded;
}

bool folded_less(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return upper(x) < upper(y); });
}

}  // namespace platform

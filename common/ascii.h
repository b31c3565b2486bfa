// ASCII letter case, as the suite compares names, subjects, areas and
// labels: only A-Z and a-z fold; every other byte (code pages of old DOS
// systems included) stays as it is.
#ifndef VORELIN_COMMON_ASCII_H
#define VORELIN_COMMON_ASCII_H

#include <string>
#include <string_view>

inline char ascii_upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string ascii_upper(std::string_view text);

bool equal_ignoring_case(std::string_view a, std::string_view b);

#endif

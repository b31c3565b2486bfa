// Text comparison of the conditions in the two case modes: exact, or with
// the letters A to Z matched regardless of case (nothing else is folded).
#ifndef VORELIN_TRACKER_SCRIPT_TEXT_MATCH_H
#define VORELIN_TRACKER_SCRIPT_TEXT_MATCH_H

#include <string>
#include <string_view>

// Whole texts equal.
bool text_equals(std::string_view a, std::string_view b, bool case_insensitive);

// `part` occurs in `text`; an empty part occurs everywhere.
bool text_contains(std::string_view text, std::string_view part, bool case_insensitive);

#endif

/*
 * Compares texts as they stand, or folds both sides to upper case first, so callers pass their
 * texts unchanged in either mode.
 */
#include "tracker/script/text_match.h"

#include "common/ascii.h"

bool text_equals(std::string_view a, std::string_view b, bool case_insensitive) {
    if (!case_insensitive)
        return a == b;
    return ascii_upper(a) == ascii_upper(b);
}

bool text_contains(std::string_view text, std::string_view part, bool case_insensitive) {
    if (!case_insensitive)
        return text.find(part) != std::string_view::npos;
    return ascii_upper(text).find(ascii_upper(part)) != std::string::npos;
}

// Takes the blank-separated words of a control line one after the other,
// split as the library's substr splits them (field_span). A word is cut to
// the 255 characters that a text of the message state holds.
#ifndef VORELIN_TRACKER_ANALYSIS_LINE_WORDS_H
#define VORELIN_TRACKER_ANALYSIS_LINE_WORDS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/field_cursor.h"

// Every text of the message state holds at most this many characters.
inline constexpr size_t kMaxTextLength = 255;

class LineWords {
public:
    // `line` must outlive the cursor; words are taken from `position` on.
    LineWords(std::string_view line, uint32_t position)
        : line_(up_to_nul(line)), position_(position) {}

    // The next word, or the empty text once the line is used up.
    std::string next();

    // Where the next word begins (the line's length at its end).
    uint32_t position() const { return position_; }

private:
    std::string_view line_;
    uint32_t position_;
};

#endif

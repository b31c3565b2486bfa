// Takes the blank-separated words of a control line one after the other,
// with substr as every parser of the suite does. A word is cut to the 255
// characters that a text of the message state holds.
#ifndef VORELIN_TRACKER_ANALYSIS_LINE_WORDS_H
#define VORELIN_TRACKER_ANALYSIS_LINE_WORDS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/field_cursor.h"

// Every text of the message state holds at most this many characters.
inline constexpr size_t kMaxTextLength = 255;

class LineWords {
public:
    // `line` must outlive the cursor; words are taken from `position` on.
    LineWords(const std::string& line, uint32_t position) : cursor_(line, position) {}

    // The next word, or the empty text once the line is used up.
    std::string next();

    // Where the next word begins (the line's length at its end).
    uint32_t position() const { return cursor_.position(); }

private:
    FieldCursor cursor_;
};

#endif

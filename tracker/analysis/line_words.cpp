/*
 * Steps through a line's words, moving past a whole word even when its returned copy is cut.
 */
#include "tracker/analysis/line_words.h"

#include <algorithm>

std::string LineWords::next() {
    const FieldSpan word = field_span(line_, position_, ' ');
    position_ = static_cast<uint32_t>(word.next);
    return std::string(word.text.substr(0, std::min(word.text.size(), kMaxTextLength)));
}

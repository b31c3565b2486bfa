#include "tracker/analysis/line_words.h"

#include <cstring>

#include "stringlib/quarvel.h"

LineWords::LineWords(const std::string& line, uint32_t position)
    : line_(line), position_(position), field_(line.size() + 1) {}

std::string LineWords::next() {
    position_ = substr(line_.c_str(), field_.data(), position_, ' ');
    return std::string(field_.data(), strnlen(field_.data(), kMaxTextLength));
}

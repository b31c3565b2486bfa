/*
 * Judges single lines by their shape alone, without decoding them, and compares a message's count
 * of such lines with a limit.
 */
#include "tracker/analysis/uue_line.h"

#include <algorithm>

namespace {

constexpr size_t kMinUueLength = 16;

// A line without a blank passes; otherwise only blanks may follow the first one.
bool only_blanks_after_first_blank(std::string_view line) {
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos)
        return true;
    return line.find_first_not_of(' ', blank) == std::string_view::npos;
}

bool in_lower_case_range(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x61 && byte <= 0x7F;
}

}  // namespace

bool looks_uue_encoded(std::string_view line) {
    // The test for an empty line comes first because line[0] needs a character.
    return !line.empty() && line[0] == 'M' && line.size() >= kMinUueLength &&
           only_blanks_after_first_blank(line) &&
           std::none_of(line.begin(), line.end(), in_lower_case_range);
}

bool exceeds_uue_threshold(uint16_t uue_count, uint16_t uue_threshold) {
    return uue_count > uue_threshold;
}

/*
 * Splits a Via line into address, time stamp and the rest, and reports a loop when the rest starts
 * with the program's word and the address is the main address or an AKA, in either letter case.
 */
#include "tracker/analysis/via_loop.h"

#include <algorithm>
#include <string_view>

#include "common/ascii.h"
#include "tracker/analysis/line_words.h"

namespace {

constexpr std::string_view kProgramWord = "Vorelin";

bool is_own_address(const Config& config, std::string_view address) {
    if (equal_ignoring_case(address, config.record.main_address))
        return true;
    for (const AkaEntry& aka : config.akas) {
        if (equal_ignoring_case(address, aka.address_text))
            return true;
    }
    return false;
}

}  // namespace

bool via_line_shows_loop(const Config& config, std::string_view via_line, uint32_t after_name) {
    LineWords words(via_line, after_name);
    const std::string address_word = words.next();
    // Without an "@" find() gives npos and the whole word stays. The view points into
    // `address_word`.
    const std::string_view address =
        std::string_view(address_word).substr(0, address_word.find('@'));
    words.next();  // the time stamp
    // Clamped because substr() throws when its start lies past the end.
    const std::string_view rest =
        via_line.substr(std::min<size_t>(words.position(), via_line.size()));
    if (!rest.starts_with(kProgramWord))
        return false;
    return is_own_address(config, address);
}

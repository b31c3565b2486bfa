#include "setup/log_levels.h"

#include <cstring>

#include "formats/log_levels.h"
#include "stringlib/quarvel.h"

namespace {

// Bits the characters can show: the nine levels and the "other" level.
constexpr uint16_t kCharacterBits = 0x03FF;

}  // namespace

ValueOr<uint16_t> parse_log_levels(std::string_view value) {
    std::string characters;
    for (char c : value) {
        if (c != ' ' && c != '\t')
            characters += c;
    }
    if (IsInteger(characters.c_str()))
        return parse_number16(characters);
    uint16_t mask = 0;
    for (char c : characters) {
        if (c == '\0' || std::strchr(log_levels::kLevelCharacters, c) == nullptr) {
            return {0, "'" + std::string(1, c) + "' is not a log level (use the characters " +
                           log_levels::kLevelCharacters + " or a number)"};
        }
        // '?' is no level of its own, so it falls to the "other" bit.
        mask = static_cast<uint16_t>(mask | log_levels::level_bit(c));
    }
    return {mask, ""};
}

std::string format_log_levels(uint16_t mask) {
    if (mask == 0 || (mask & ~kCharacterBits) != 0)
        return std::to_string(mask);
    std::string characters;
    for (const char* c = log_levels::kLevelCharacters; *c != '\0'; ++c) {
        if ((mask & log_levels::level_bit(*c)) != 0)
            characters += *c;
    }
    return characters;
}

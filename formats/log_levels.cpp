/*
 * Maps a level character to its mask bit and console word through one shared search, so the two
 * answers come from the same row. A character without a row gets the separate entry with bit
 * 0x0200; '?' is not in the table and arrives there the same way.
 */
#include "formats/log_levels.h"

namespace log_levels {
namespace {

struct Level {
    char character;
    uint16_t bit;
    const char* word;
};

constexpr Level kLevels[] = {
    {'!', 0x0001, "Error"},   {'^', 0x0002, "Warning"}, {'-', 0x0004, "User"},
    {'#', 0x0008, "Netmail"}, {'+', 0x0010, "BSO"},     {'&', 0x0020, "Semaphore"},
    {'%', 0x0040, "File"},    {'~', 0x0080, "Debug"},   {'@', 0x0100, "External"},
};
constexpr Level kUnknownLevel = {'\0', 0x0200, "Unknown"};

const Level& find_level(char c) {
    for (const Level& level : kLevels) {
        if (level.character == c)
            return level;
    }
    return kUnknownLevel;
}

}  // namespace

uint16_t level_bit(char level) {
    return find_level(level).bit;
}

const char* level_word(char level) {
    return find_level(level).word;
}

}  // namespace log_levels

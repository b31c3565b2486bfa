// The log levels: the character that starts a log line, its bit in the
// LogLevels mask of vorelin.cfg, and the word the console shows for it. The
// tracker's log and the setup tool read the mask through this one table.
#ifndef VORELIN_FORMATS_LOG_LEVELS_H
#define VORELIN_FORMATS_LOG_LEVELS_H

#include <cstdint>

namespace log_levels {

// The characters in mask-bit order; the last one stands for every level
// character the tracker does not know.
inline constexpr char kLevelCharacters[] = "!^-#+&%~@?";

// Mask bit and console word of a level character; any unknown character
// has the bit and word of '?'.
uint16_t level_bit(char level);
const char* level_word(char level);

}  // namespace log_levels

#endif

// The log level mask as vorelin.conf writes it: the level characters whose
// lines are written ("!^-#+&%~@", and "?" for lines of any other level), or
// a decimal number for a mask that characters cannot show.
#ifndef VORELIN_SETUP_LOG_LEVELS_H
#define VORELIN_SETUP_LOG_LEVELS_H

#include <cstdint>
#include <string>
#include <string_view>

#include "setup/conf_values.h"

// Blanks between the characters are allowed.
ValueOr<uint16_t> parse_log_levels(std::string_view value);
std::string format_log_levels(uint16_t mask);

#endif

// The number argument of MSGSIZE and the time conditions: the decimal
// conversion held to the signed 32-bit range these commands compare in,
// so an oversized number saturates instead of wrapping into a small one.
#ifndef VORELIN_TRACKER_SCRIPT_SCRIPT_NUMBER_H
#define VORELIN_TRACKER_SCRIPT_SCRIPT_NUMBER_H

#include <cstdint>
#include <string_view>

int32_t script_number(std::string_view text);

// The same limits for a value the program measured (a file size).
int32_t clamp_to_int32(long long value);

#endif

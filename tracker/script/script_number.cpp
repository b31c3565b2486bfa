/*
 * Clamps before narrowing to the signed 32-bit range, so 3000000000 becomes 2147483647 and
 * -3000000000 becomes -2147483648 instead of wrapping.
 */
#include "tracker/script/script_number.h"

#include <algorithm>
#include <limits>

#include "common/address.h"

int32_t clamp_to_int32(long long value) {
    return static_cast<int32_t>(std::clamp<long long>(value, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}

int32_t script_number(std::string_view text) {
    return clamp_to_int32(decimal_value(text));
}

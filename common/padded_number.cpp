#include "common/padded_number.h"

namespace {

// The digits of `magnitude` in `base`, zeros in front up to `digits`;
// the digits are written from the back of a buffer and appended at once.
void append_digits(std::string& out, unsigned long magnitude, unsigned base, int digits) {
    static constexpr char kDigits[] = "0123456789abcdef";
    char text[64];
    char* const end = text + sizeof text;
    char* first = end;
    do {
        *--first = kDigits[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    const auto count = static_cast<int>(end - first);
    if (digits > count)
        out.append(static_cast<size_t>(digits - count), '0');
    out.append(first, static_cast<size_t>(end - first));
}

}  // namespace

void append_padded_decimal(std::string& out, long value, int digits) {
    unsigned long magnitude = static_cast<unsigned long>(value);
    if (value < 0) {
        out += '-';
        magnitude = 0UL - magnitude;
    }
    append_digits(out, magnitude, 10, digits);
}

void append_padded_hex(std::string& out, unsigned long value, int digits) {
    append_digits(out, value, 16, digits);
}

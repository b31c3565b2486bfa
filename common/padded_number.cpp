#include "common/padded_number.h"

namespace {

// The digits of `magnitude` in `base`, zeros in front up to `digits`.
void append_digits(std::string& out, unsigned long magnitude, unsigned base, int digits) {
    static constexpr char kDigits[] = "0123456789abcdef";
    char reversed[64];
    int count = 0;
    do {
        reversed[count++] = kDigits[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    for (int i = count; i < digits; ++i)
        out += '0';
    while (count > 0)
        out += reversed[--count];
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

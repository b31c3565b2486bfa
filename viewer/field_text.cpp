/*
 * Formats numbers of the file formats as text for the views; the functions keep no state and
 * depend only on their arguments.
 */
#include "viewer/field_text.h"

#include <cstdio>

#include "formats/attribute_bits.h"

std::string hex_text(uint32_t value, int digits) {
    // Room for "0x", the eight digits of the largest value and the NUL. `digits` is a minimum:
    // 0x12345 with 4 gives "0x12345".
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*x", digits, static_cast<unsigned>(value));
    return text;
}

std::string date_text(int year, int month, int day, int hour, int minute, int second) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour,
                  minute, second);
    return text;
}

std::string seconds_date_text(uint32_t seconds) {
    // Days to a civil date (H. Hinnant's algorithm), without the C library's
    // time zone rules.
    const int64_t days = seconds / 86400;
    const int64_t rest = seconds % 86400;
    // Counts days from 1 March of year 0, which puts the leap day at the end of a year. Day 59
    // gives z 719527, era 4, yoe 370, doy 0: 1970-03-01.
    const int64_t z = days + 719468;
    const int64_t era = z / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    // January and February are months 10 and 11 of a year begun in March, so the calendar year
    // below is one higher.
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return date_text(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day),
                     static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                     static_cast<int>(rest % 60));
}

Report attribute_names(uint16_t attributes) {
    Report names = Report::words();
    // The cast drops the bit shifted out of 0x8000, which gives 0 and ends the loop.
    for (uint16_t bit = 1; bit != 0; bit = static_cast<uint16_t>(bit << 1)) {
        if ((attributes & bit) == 0)
            continue;
        const char* name = attribute_bit_name(bit);
        names.push(Report::text(*name != '\0' ? std::string(name) : hex_text(bit, 4)));
    }
    return names;
}

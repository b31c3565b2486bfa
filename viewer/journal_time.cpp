/*
 * Converts journal seconds (UTC) to local time text and back, both ways through the offset that
 * the caller's clock reports. Writing takes the broken-down time from the clock; reading checks
 * the text by fixed positions, counts its days by calendar arithmetic and then takes the offset
 * off.
 */
#include "viewer/journal_time.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
int64_t days_from_civil(int64_t y, int m, int d) {
    // January and February count as the end of the previous year, so a leap day falls last and doy
    // needs no leap test. 1970-01-01 becomes year 1969 with era 4, yoe 369, doy 306 and doe
    // 135080; 584388 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Reads exactly `width` digits at `at`.
std::optional<int> digits(std::string_view text, size_t at, size_t width) {
    if (at + width > text.size())
        return std::nullopt;
    int value = 0;
    for (size_t i = at; i < at + width; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::string journal_time_text(platform::Clock& clock, int64_t seconds) {
    const platform::LocalTime t = clock.local(static_cast<std::time_t>(seconds));
    // The sign is printed apart, so the parts come from the absolute value: -9000 gives 150
    // minutes, shown as -0230.
    const long offset_minutes = std::labs(t.utc_offset) / 60;
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d %c%02ld%02ld", t.year, t.month,
                  t.day, t.hour, t.minute, t.second, t.utc_offset < 0 ? '-' : '+',
                  offset_minutes / 60, offset_minutes % 60);
    return text;
}

std::optional<int64_t> parse_journal_time(platform::Clock& clock, std::string_view text,
                                          bool end_of_day) {
    const auto year = digits(text, 0, 4);
    const auto month = digits(text, 5, 2);
    const auto day = digits(text, 8, 2);
    // The digits are tested first: a day that was read proves at least ten characters, so text[4]
    // and text[7] exist.
    if (!year || !month || !day || text[4] != '-' || text[7] != '-' || *month < 1 || *month > 12 ||
        *day < 1 || *day > 31)
        return std::nullopt;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool date_only = text.size() == 10;
    if (!date_only) {
        const auto h = digits(text, 11, 2);
        const auto m = digits(text, 14, 2);
        if ((text[10] != ' ' && text[10] != 'T') || !h || !m || text[13] != ':' || *h > 23 ||
            *m > 59)
            return std::nullopt;
        hour = *h;
        minute = *m;
        if (text.size() == 19) {
            const auto s = digits(text, 17, 2);
            if (text[16] != ':' || !s || *s > 59)
                return std::nullopt;
            second = *s;
        } else if (text.size() != 16) {
            // Seconds are optional, but lengths of 17, 18 or over 19 are refused, so nothing
            // trailing is silently dropped.
            return std::nullopt;
        }
    }
    int64_t days = days_from_civil(*year, *month, *day);
    if (date_only && end_of_day)
        ++days;
    // Local time counted as if it were UTC: 03:30 at +0100 is an hour too large until the offset
    // is taken off.
    const int64_t as_utc = days * 86400 + hour * 3600 + minute * 60 + second;
    // The offset in force at about that time; near a change of daylight
    // saving this is off by the change at most.
    const long offset = clock.local(static_cast<std::time_t>(as_utc)).utc_offset;
    return as_utc - offset;
}

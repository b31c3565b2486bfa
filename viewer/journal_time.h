// Times of the journal for a person: the journal keeps seconds since 1970
// (UTC); the viewer shows and reads them in the local time of its clock,
// with the offset written out so that a pasted line is never ambiguous.
#ifndef VORELIN_VIEWER_JOURNAL_TIME_H
#define VORELIN_VIEWER_JOURNAL_TIME_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

// "2027-01-01 03:10:00 +0100".
std::string journal_time_text(platform::Clock& clock, int64_t seconds);

// "2027-01-01", "2027-01-01 03:10" or "2027-01-01 03:10:00" (a "T" may
// stand for the blank), local time. `end_of_day`: a date alone means the
// start of the next day, so that "--until 2027-01-01" takes in that day.
std::optional<int64_t> parse_journal_time(platform::Clock& clock, std::string_view text,
                                          bool end_of_day);

#endif

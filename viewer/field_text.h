// Small texts the viewer writes for numbers of the formats: hexadecimal
// words, dates, attribute names.
#ifndef VORELIN_VIEWER_FIELD_TEXT_H
#define VORELIN_VIEWER_FIELD_TEXT_H

#include <cstdint>
#include <string>

#include "viewer/report.h"

// "0x0101" for (0x101, 4).
std::string hex_text(uint32_t value, int digits);

// "2026-03-05 09:07:03"; month counted from 1.
std::string date_text(int year, int month, int day, int hour, int minute, int second);

// A count of seconds since 1970 as a date (JAM dates: local time counted as
// if it were UTC).
std::string seconds_date_text(uint32_t seconds);

// The names of the set bits of a stored message's attribute word, in bit
// order; a set bit without a name (0x0400) is shown by its value.
Report attribute_names(uint16_t attributes);

#endif

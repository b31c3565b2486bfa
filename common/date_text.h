// The small date texts that the log and the message writers share.
#ifndef VORELIN_COMMON_DATE_TEXT_H
#define VORELIN_COMMON_DATE_TEXT_H

#include <string>

// "Jan" to "Dec" for 1 to 12; empty for any other number.
std::string month_abbreviation(int month);

// The last two digits of a four-digit year.
int two_digit_year(int year);

#endif

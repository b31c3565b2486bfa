/*
 * Turns month and year numbers into short date values from a fixed English table, whatever the
 * locale.
 */
#include "common/date_text.h"

std::string month_abbreviation(int month) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (month < 1 || month > 12)
        return "";
    // Months count from 1 and the table from 0: 3 picks kMonths[2], "Mar".
    return kMonths[month - 1];
}

int two_digit_year(int year) {
    return year % 100;
}

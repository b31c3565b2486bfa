/*
 * Turns a weekday number into its short name; the range check guards the array access.
 */
#include "tracker/compose/date_names.h"

std::string weekday_name(int weekday) {
    static const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    if (weekday < 0 || weekday > 6)
        return "";
    return kWeekdays[weekday];
}

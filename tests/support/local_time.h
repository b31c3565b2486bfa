// A broken-down local time for tests, field by field.
#ifndef VORELIN_TESTS_SUPPORT_LOCAL_TIME_H
#define VORELIN_TESTS_SUPPORT_LOCAL_TIME_H

#include "platform/clock.h"

namespace testsupport {

inline platform::LocalTime local_time(int year, int month, int day, int hour, int minute,
                                      int second, int weekday = 0) {
    platform::LocalTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    t.weekday = weekday;
    return t;
}

}  // namespace testsupport

#endif

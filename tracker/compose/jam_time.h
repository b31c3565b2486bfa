// Dates inside a JAM base: the local date and time counted in seconds from
// 1970 as if the local time were UTC.
#ifndef VORELIN_TRACKER_COMPOSE_JAM_TIME_H
#define VORELIN_TRACKER_COMPOSE_JAM_TIME_H

#include <cstdint>

#include "platform/clock.h"

// The JAM date of a local time. Every year divisible by 4 counts as a leap
// year, as the readers of the format count them.
uint32_t jam_time(const platform::LocalTime& local);

// The JAM date of the current local time.
uint32_t jam_now(platform::Clock& clock);

#endif

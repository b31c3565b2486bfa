// Names of the days of the week as the time macros write them.
#ifndef VORELIN_TRACKER_COMPOSE_DATE_NAMES_H
#define VORELIN_TRACKER_COMPOSE_DATE_NAMES_H

#include <string>

// "Sun" to "Sat" for 0 to 6; empty for any other number.
std::string weekday_name(int weekday);

#endif

// /U: unpacks the netmail of the Type-2 packets in one directory into stored
// messages in another, before the scan.
#ifndef VORELIN_TRACKER_DELIVERY_UNPACKER_H
#define VORELIN_TRACKER_DELIVERY_UNPACKER_H

#include <string>

#include "tracker/state/tracker.h"

void unpack_packets(Tracker& tracker, const std::string& from_directory,
                    const std::string& to_directory);

#endif

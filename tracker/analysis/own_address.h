// Which of the node's own addresses to use as origin towards a destination.
#ifndef VORELIN_TRACKER_ANALYSIS_OWN_ADDRESS_H
#define VORELIN_TRACKER_ANALYSIS_OWN_ADDRESS_H

#include <string>

#include "formats/net_address.h"
#include "tracker/state/config.h"

// The first AKA entry whose zone and net texts have the values of the
// destination's zone and net, else the main address. Node and point are not
// looked at.
const std::string& own_address_for(const Config& config, const NetAddress& destination);

#endif

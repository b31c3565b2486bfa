// The tracker's whole configuration as loaded at start-up: the ConfigRecord
// and the lists of vorelin.aka, vorelin.msk, vorelin.dmn and vorelin.ndx,
// in file order. Nothing here is written back.
#ifndef VORELIN_TRACKER_STATE_CONFIG_H
#define VORELIN_TRACKER_STATE_CONFIG_H

#include <vector>

#include "formats/config_set.h"
#include "tracker/state/node_index.h"

// The four binary files as every program reads them, and the node index.
struct Config : ConfigSet {
    NodeIndex index;
    // vorelin.ndx could not be read: no listing test can decide.
    bool index_missing = false;
};

#endif

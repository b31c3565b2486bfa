/*
 * Packs each record's key into a hash set once, so repeated records count once.
 */
#include "tracker/state/node_index.h"

NodeIndex::NodeIndex(const std::vector<IndexRecord>& records) {
    keys_.reserve(records.size());
    for (const IndexRecord& r : records)
        keys_.insert(key(r));
}

bool NodeIndex::find_node(const NetAddress& address) const {
    return keys_.count(key(address)) != 0;
}

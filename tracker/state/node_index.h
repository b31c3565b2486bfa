// The loaded node index: answers whether an address is a listed system. It
// gives the answers of a walk over the index records (zone, net and node
// compared, the point never), through a hash set so that a lookup costs the
// same for ten records or a hundred thousand.
#ifndef VORELIN_TRACKER_STATE_NODE_INDEX_H
#define VORELIN_TRACKER_STATE_NODE_INDEX_H

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "formats/node_index_file.h"

class NodeIndex {
public:
    NodeIndex() = default;
    explicit NodeIndex(const std::vector<IndexRecord>& records);

    bool find_node(const NetAddress& address) const;
    size_t size() const { return keys_.size(); }

private:
    static uint64_t key(const NetAddress& a) {
        return (static_cast<uint64_t>(a.zone) << 32) | (static_cast<uint64_t>(a.net) << 16) |
               a.node;
    }
    std::unordered_set<uint64_t> keys_;
};

#endif

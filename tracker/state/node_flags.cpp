/*
 * Erases held flags in one pass over the map, closing each node's packets before its flag file is
 * removed.
 */
#include "tracker/state/node_flags.h"

void release_node_flags(platform::FileSystem& fs, NodeFlags& flags, uint64_t batch) {
    for (auto it = flags.held.begin(); it != flags.held.end();) {
        if (it->second.batch > batch) {
            ++it;
            continue;
        }
        it->second.packets.clear();
        fs.remove(it->second.path);
        it = flags.held.erase(it);
    }
}

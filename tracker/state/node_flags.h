// The busy flags (.bsy) of outbound nodes while this run holds them. A flag
// is taken at the node's first write in a durable batch and removed once
// that batch is on stable storage, so the mailer never sends a node's files
// while we add to them, nor files a crash could still cut: one create and
// one removal per node per batch, however many messages go there.
#ifndef VORELIN_TRACKER_STATE_NODE_FLAGS_H
#define VORELIN_TRACKER_STATE_NODE_FLAGS_H

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/file_system.h"

// A packet of the node left open after an append, and which file it is:
// the next append writes to it only while its name still names that file.
struct KeptPacket {
    std::unique_ptr<platform::File> file;
    uint64_t device = 0;
    uint64_t inode = 0;
};

struct HeldNodeFlag {
    std::string path;
    uint64_t batch = 0;  // the last durable batch that wrote under it
    // By path; closed before the flag goes.
    std::unordered_map<std::string, KeptPacket> packets = {};
};

struct NodeFlags {
    // By the node's outbound base name.
    std::unordered_map<std::string, HeldNodeFlag> held;
    // Base names whose .bsy a script of this run set with BUSYSYSTEMSET:
    // ours to write under, the script's to remove.
    std::unordered_set<std::string> set_by_script;
};

// Removes every held flag whose last batch is `batch` or an earlier one.
void release_node_flags(platform::FileSystem& fs, NodeFlags& flags, uint64_t batch);

#endif

// The busy flags (.bsy) of outbound nodes while this run holds them. A flag
// is taken at the node's first write in a durable batch and removed once
// that batch is on stable storage, so the mailer never sends a node's files
// while we add to them, nor files a crash could still cut: one create and
// one removal per node per batch, however many messages go there. While a
// flag is ours the mailer leaves the node's files alone, so the packets we
// append to stay open under it.
#ifndef VORELIN_TRACKER_STATE_NODE_FLAGS_H
#define VORELIN_TRACKER_STATE_NODE_FLAGS_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/file_system.h"

// At most this many packets stay open at once, and never more than half
// the files the process may have open: a run with mail for thousands of
// nodes keeps descriptors to spare.
inline constexpr size_t kMostKeptPackets = 1000;

// A packet of the node left open after an append, and which file it is:
// the next append writes to it only while its name still names that file.
// Counted in `open_count` while it lives.
class KeptPacket {
public:
    KeptPacket(std::unique_ptr<platform::File> file, const platform::FileInfo& identity,
               size_t& open_count)
        : file_(std::move(file)),
          device_(identity.device),
          inode_(identity.inode),
          open_count_(open_count) {
        ++open_count_;
    }
    ~KeptPacket() { --open_count_; }
    KeptPacket(const KeptPacket&) = delete;
    KeptPacket& operator=(const KeptPacket&) = delete;

    platform::File& file() { return *file_; }
    // True when `now`, what the name stands for now, is this file.
    bool is(const platform::FileInfo& now) const {
        return now.device == device_ && now.inode == inode_;
    }

private:
    std::unique_ptr<platform::File> file_;
    uint64_t device_;
    uint64_t inode_;
    size_t& open_count_;
};

struct HeldNodeFlag {
    std::string path;
    uint64_t batch = 0;  // the last durable batch that wrote under it
    // By path; closed before the flag goes.
    std::unordered_map<std::string, KeptPacket> packets = {};
};

struct NodeFlags {
    // The packets kept open under all the flags; goes last, after them.
    size_t kept_packets = 0;
    // By the node's outbound base name.
    std::unordered_map<std::string, HeldNodeFlag> held;
    // Base names whose .bsy a script of this run set with BUSYSYSTEMSET:
    // ours to write under, the script's to remove.
    std::unordered_set<std::string> set_by_script;
};

// Removes every held flag whose last batch is `batch` or an earlier one.
void release_node_flags(platform::FileSystem& fs, NodeFlags& flags, uint64_t batch);

#endif

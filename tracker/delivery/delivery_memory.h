// What the delivery floor keeps from one message to the next within a run.
// The roof owns it and hands it to the delivery commands when their
// families register.
#ifndef VORELIN_TRACKER_DELIVERY_DELIVERY_MEMORY_H
#define VORELIN_TRACKER_DELIVERY_DELIVERY_MEMORY_H

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

struct DeliveryMemory {
    // Packets this run wrote, by path, with the size it left each at. One
    // found at that size and ending in the terminator is taken as whole
    // without reading it through: a packet of a busy destination grows by
    // hundreds of messages in one run.
    std::unordered_map<std::string, uint64_t> packet_ends;
    // Outbound base names of systems whose busy flag outlasted a whole wait
    // in this run: later actions for them give up at once, so that a stale
    // flag costs one wait per run, not one per message.
    std::unordered_set<std::string> stale_busy_systems;
};

#endif

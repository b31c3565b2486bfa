// A FidoNet-technology address: zone, net, node and point. Stored as four
// little-endian 16-bit numbers, in this order, wherever it is written.
#ifndef VORELIN_FORMATS_NET_ADDRESS_H
#define VORELIN_FORMATS_NET_ADDRESS_H

#include <cstdint>

struct NetAddress {
    uint16_t zone = 0;
    uint16_t net = 0;
    uint16_t node = 0;
    uint16_t point = 0;

    friend bool operator==(const NetAddress&, const NetAddress&) = default;
};

#endif

/*
 * Turns the gathered items into the figures shown per node and puts the list in order. The sums
 * and lateness of all nodes come first, because the sort reads `late` and `oldest`.
 */
#include "viewer/status/status_model.h"

#include <algorithm>
#include <tuple>

#include "common/address.h"

namespace status {

namespace {

// Everything is reset first, so a second call gives the same figures. A missing file still counts
// as one, with its size of 0.
void add_sums(NodeOutbound& n) {
    n.packets = n.packet_bytes = n.attaches = n.attach_bytes = n.requests = n.request_bytes = 0;
    n.flavours.clear();
    n.oldest.reset();
    for (const WaitingItem& item : n.items) {
        switch (item.kind) {
            case ItemKind::packet:
                ++n.packets;
                n.packet_bytes += item.size;
                break;
            case ItemKind::attach:
                ++n.attaches;
                n.attach_bytes += item.size;
                break;
            case ItemKind::request:
                ++n.requests;
                n.request_bytes += item.size;
                break;
        }
        // Requests carry no flavour and add none.
        if (!item.flavour.empty() &&
            std::find(n.flavours.begin(), n.flavours.end(), item.flavour) == n.flavours.end())
            n.flavours.push_back(item.flavour);
        if (!n.oldest || item.since < *n.oldest)
            n.oldest = item.since;
    }
}

// Numbers compare before text, so 2:5020/9 precedes 2:5020/10; the text settles addresses with
// equal numbers.
auto address_key(const std::string& text) {
    const NetAddress a = parse_address(text);
    return std::make_tuple(a.zone, a.net, a.node, a.point, text);
}

}  // namespace

void finish_outbound(StatusModel& model) {
    for (NodeOutbound& n : model.outbound) {
        add_sums(n);
        // Exactly at the threshold is not yet late: with 24 hours, 86400 seconds is not and 86401
        // is. A late node therefore has an `oldest`, which the sort below dereferences.
        n.late = n.oldest && model.now - *n.oldest > model.late_after;
    }
    std::stable_sort(model.outbound.begin(), model.outbound.end(),
                     [](const NodeOutbound& a, const NodeOutbound& b) {
                         if (a.late != b.late)
                             return a.late;
                         if (a.late && *a.oldest != *b.oldest)
                             return *a.oldest < *b.oldest;
                         return address_key(a.address) < address_key(b.address);
                     });
}

const char* item_kind_name(ItemKind kind) {
    switch (kind) {
        case ItemKind::packet:
            return "packet";
        case ItemKind::attach:
            return "attach";
        case ItemKind::request:
            return "request";
    }
    return "packet";
}

}  // namespace status

/*
 * Holds one constant table that pairs names with masks; callers either walk it as a span or look
 * up a single name.
 */
#include "formats/attribute_bits.h"

#include "formats/stored_message.h"

namespace {

using namespace stored_message;

constexpr AttributeBit kBits[] = {
    {"PVT", kPrivate},         {"CRA", kCrash},
    {"RCV", kReceived},        {"SNT", kSent},
    {"ATT", kFileAttached},    {"TRS", kInTransit},
    {"ORP", kOrphan},          {"K/S", kKillSent},
    {"LOC", kLocal},           {"HLD", kHold},
    {"FRQ", kFileRequest},     {"RRQ", kReturnReceiptRequest},
    {"RRC", kIsReturnReceipt}, {"ARQ", kAuditRequest},
    {"URQ", kUpdateRequest},
};

}  // namespace

// The span points at static storage, so it stays valid for the whole run.
std::span<const AttributeBit> attribute_bits() {
    return kBits;
}

// The whole mask is compared, so a combination of two bits finds no entry and gives the empty
// string, not a null pointer.
const char* attribute_bit_name(uint16_t mask) {
    for (const AttributeBit& bit : kBits) {
        if (bit.mask == mask)
            return bit.name;
    }
    return "";
}

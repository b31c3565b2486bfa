/*
 * Folds a message's header fields, then its body, byte by byte into two running 64-bit states.
 * Splitting the body across calls changes nothing, but reordering the fields does.
 */
#include "tracker/journal/message_identity.h"

#include <cstdio>

void IdentityHash::add(std::string_view bytes) {
    for (unsigned char c : bytes) {
        a = (a ^ c) * 0x100000001b3ULL;
        b = (b ^ c) * 0x100000001b3ULL;
        // Multiplying carries bits only upwards; this shift brings high bits back down, which
        // stream a never does.
        b ^= b >> 29;
    }
}

std::string IdentityHash::hex() const {
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(a),
                  static_cast<unsigned long long>(b));
    return text;
}

namespace {

// A field and its end, so that "ab"+"c" and "a"+"bc" differ.
void add_field(IdentityHash& hash, std::string_view text) {
    hash.add(text);
    // The explicit length matters: taken as a C string, this would be empty and add nothing.
    hash.add(std::string_view("\0", 1));
}

void add_number(IdentityHash& hash, uint16_t n) {
    // Low byte first on every host: 5020 (0x139C) goes in as 9C 13.
    const char bytes[2] = {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)};
    hash.add(std::string_view(bytes, 2));
}

}  // namespace

IdentityHash header_identity_hash(const StoredMessageHeader& h) {
    IdentityHash hash;
    add_field(hash, h.from_name);
    add_field(hash, h.to_name);
    add_field(hash, h.subject);
    add_field(hash, h.date_time);
    add_number(hash, h.orig_net);
    add_number(hash, h.orig_node);
    add_number(hash, h.dest_net);
    add_number(hash, h.dest_node);
    return hash;
}

std::string identity_hash(const StoredMessageHeader& h, std::string_view body) {
    IdentityHash hash = header_identity_hash(h);
    hash.add(body);
    return hash.hex();
}

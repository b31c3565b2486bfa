#include "tracker/journal/message_identity.h"

#include <cstdio>

#include "common/address.h"

void IdentityHash::add(std::string_view bytes) {
    for (unsigned char c : bytes) {
        a = (a ^ c) * 0x100000001b3ULL;
        b = (b ^ c) * 0x100000001b3ULL;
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
    hash.add(std::string_view("\0", 1));
}

void add_number(IdentityHash& hash, uint16_t n) {
    const char bytes[2] = {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)};
    hash.add(std::string_view(bytes, 2));
}

IdentityHash header_hash(const StoredMessageHeader& h) {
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

// Takes one piece of the body: kept while the whole stays within `keep`,
// else everything kept so far and the piece are hashed.
void take_piece(PendingIdentity& identity, std::string_view piece, size_t keep) {
    if (!identity.hashed && identity.body.size() + piece.size() <= keep) {
        identity.body.append(piece);
        return;
    }
    if (!identity.hashed) {
        identity.hash.add(identity.body);
        identity.body = std::string();
        identity.hashed = true;
    }
    identity.hash.add(piece);
}

}  // namespace

std::string identity_hash(const StoredMessageHeader& h, std::string_view body) {
    IdentityHash hash = header_hash(h);
    hash.add(body);
    return hash.hex();
}

PendingIdentity pending_identity(const MessageState& message, const std::string& source,
                                 size_t keep_at_most) {
    const StoredMessageHeader& h = message.file.header();
    const MessageAnalysis& a = message.analysis;
    PendingIdentity identity;
    JournalMessage& m = identity.row;
    m.source = source;
    m.msgid = a.msgid_value;
    m.origin = a.msgid_text;
    m.from_name = h.from_name;
    m.to_name = h.to_name;
    m.from_address = a.origin_text;
    m.to_address = a.destination_text;
    m.subject = h.subject;
    m.date_field = h.date_time;
    identity.hash = header_hash(h);
    uint64_t length = 0;
    if (auto bytes = message.file.body_bytes()) {
        while (auto piece = bytes->next()) {
            if (piece->empty())
                break;
            take_piece(identity, *piece, keep_at_most);
            length += piece->size();
        }
    } else {
        const std::string as_read = message.file.body_as_read();
        take_piece(identity, as_read, keep_at_most);
        length = as_read.size();
    }
    m.size = static_cast<int64_t>(stored_message::kHeaderSize + length);
    if (identity.hashed)
        m.hash = identity.hash.hex();
    return identity;
}

void finish_identity(PendingIdentity& identity) {
    if (identity.hashed)
        return;
    identity.hash.add(identity.body);
    identity.body = std::string();
    identity.row.hash = identity.hash.hex();
    identity.hashed = true;
}

JournalMessage message_identity(const MessageState& message, const std::string& source) {
    PendingIdentity identity = pending_identity(message, source, 0);
    finish_identity(identity);
    return std::move(identity.row);
}

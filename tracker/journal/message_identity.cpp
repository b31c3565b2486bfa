#include "tracker/journal/message_identity.h"

#include <cstdint>
#include <cstdio>

#include "common/address.h"

namespace {

// Two FNV-1a streams with different bases: 128 bits keep two different
// messages from passing for one across years of mail.
struct Hash128 {
    uint64_t a = 0xcbf29ce484222325ULL;
    uint64_t b = 0x84222325cbf29ce4ULL;
    void add(std::string_view bytes) {
        for (unsigned char c : bytes) {
            a = (a ^ c) * 0x100000001b3ULL;
            b = (b ^ c) * 0x100000001b3ULL;
            b ^= b >> 29;
        }
    }
    // A field and its end, so that "ab"+"c" and "a"+"bc" differ.
    void field(std::string_view text) {
        add(text);
        add(std::string_view("\0", 1));
    }
    void number(uint16_t n) {
        const char bytes[2] = {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)};
        add(std::string_view(bytes, 2));
    }
};

}  // namespace

namespace {

Hash128 header_hash(const StoredMessageHeader& h) {
    Hash128 hash;
    hash.field(h.from_name);
    hash.field(h.to_name);
    hash.field(h.subject);
    hash.field(h.date_time);
    hash.number(h.orig_net);
    hash.number(h.orig_node);
    hash.number(h.dest_net);
    hash.number(h.dest_node);
    return hash;
}

std::string hex(const Hash128& hash) {
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(hash.a),
                  static_cast<unsigned long long>(hash.b));
    return text;
}

}  // namespace

std::string identity_hash(const StoredMessageHeader& h, std::string_view body) {
    Hash128 hash = header_hash(h);
    hash.add(body);
    return hex(hash);
}

JournalMessage message_identity(const MessageState& message, const std::string& source) {
    const StoredMessageHeader& h = message.file.header();
    const MessageAnalysis& a = message.analysis;
    JournalMessage m;
    m.source = source;
    m.msgid = a.msgid_value;
    m.origin = a.msgid_text;
    m.from_name = h.from_name;
    m.to_name = h.to_name;
    m.from_address = a.origin_text;
    m.to_address = a.destination_text;
    m.subject = h.subject;
    m.date_field = h.date_time;
    // Read in pieces: a message of any size costs no more memory here.
    Hash128 hash = header_hash(h);
    uint64_t length = 0;
    if (auto bytes = message.file.body_bytes()) {
        while (auto piece = bytes->next()) {
            if (piece->empty())
                break;
            hash.add(*piece);
            length += piece->size();
        }
    } else {
        const std::string as_read = message.file.body_as_read();
        hash.add(as_read);
        length = as_read.size();
    }
    m.size = static_cast<int64_t>(stored_message::kHeaderSize + length);
    m.hash = hex(hash);
    return m;
}

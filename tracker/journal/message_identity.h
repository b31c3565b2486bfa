// Who a message is, as the journal keeps it: a hash of its header fields and
// body that leaves out the attributes and counters the tracker (or a
// reader) may change, so that the same message found again hashes the same.
// The header's part and the body's may be taken at different times.
#ifndef VORELIN_TRACKER_JOURNAL_MESSAGE_IDENTITY_H
#define VORELIN_TRACKER_JOURNAL_MESSAGE_IDENTITY_H

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/stored_message.h"

// Two FNV-1a streams with different bases: 128 bits keep two different
// messages from passing for one across years of mail. Journals keep these
// hashes: any change here makes every message an earlier run saw a new one.
struct IdentityHash {
    uint64_t a = 0xcbf29ce484222325ULL;
    uint64_t b = 0x84222325cbf29ce4ULL;
    void add(std::string_view bytes);
    // 32 hex digits.
    std::string hex() const;
};

// Over the header's names, subject, date and net/node fields; the body's
// bytes follow with add().
IdentityHash header_identity_hash(const StoredMessageHeader& header);

// 128 bits as 32 hex digits, over the header and then `body`.
std::string identity_hash(const StoredMessageHeader& header, std::string_view body);

#endif

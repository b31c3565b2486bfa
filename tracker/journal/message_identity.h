// Who a message is, as the journal keeps it: its MSGID, names, addresses,
// subject and date, and a hash of its header fields and body that leaves
// out the attributes and counters the tracker (or a reader) may change, so
// that the same message found again hashes the same. The hash of the body
// may wait: the run takes the body's bytes along and the batch's worker
// hashes them, off the message's way through the scripts.
#ifndef VORELIN_TRACKER_JOURNAL_MESSAGE_IDENTITY_H
#define VORELIN_TRACKER_JOURNAL_MESSAGE_IDENTITY_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/journal.h"
#include "formats/stored_message.h"
#include "tracker/state/message_state.h"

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

// 128 bits as 32 hex digits, over the header's names, subject, date and
// net/node fields, then `body`.
std::string identity_hash(const StoredMessageHeader& header, std::string_view body);

// A journal row whose hash may still miss its body: then `body` holds the
// bytes still to hash after `hash`.
struct PendingIdentity {
    JournalMessage row;
    IdentityHash hash;
    std::string body;
    bool hashed = false;  // row.hash is set
};

// The journal row of a message just analysed, without run, batch and
// actions; `source` is the file it came from. The body is read from the
// open file; an unreadable body hashes as what could be read. A body of up
// to `keep_at_most` bytes is kept for finish_identity(); a longer one is
// hashed at once, in pieces, so that it costs no more memory here.
PendingIdentity pending_identity(const MessageState& message, const std::string& source,
                                 size_t keep_at_most);
// Hashes what waits, sets row.hash and lets go of the body.
void finish_identity(PendingIdentity& identity);

// The same, hashed at once.
JournalMessage message_identity(const MessageState& message, const std::string& source);

#endif

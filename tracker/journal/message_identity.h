// Who a message is, as the journal keeps it: its MSGID, names, addresses,
// subject and date, and a hash of its header fields and body that leaves
// out the attributes and counters the tracker (or a reader) may change, so
// that the same message found again hashes the same.
#ifndef VORELIN_TRACKER_JOURNAL_MESSAGE_IDENTITY_H
#define VORELIN_TRACKER_JOURNAL_MESSAGE_IDENTITY_H

#include <string>
#include <string_view>

#include "formats/journal.h"
#include "formats/stored_message.h"
#include "tracker/state/message_state.h"

// 128 bits as 32 hex digits, over the header's names, subject, date and
// net/node fields, then `body`.
std::string identity_hash(const StoredMessageHeader& header, std::string_view body);

// The journal row of a message just analysed, without run, batch and
// actions; `source` is the file it came from. The body is read from the
// open file; an unreadable body hashes as what could be read.
JournalMessage message_identity(const MessageState& message, const std::string& source);

#endif

// The journal rows of a batch as the run gathers them: the texts of every
// message and action side by side in one buffer, so that a message costs
// the run no allocation of its own, and a body kept (within a bound) for
// the batch's worker to hash. The worker makes JournalMessage rows of them
// one at a time, in a row it reuses.
#ifndef VORELIN_TRACKER_JOURNAL_GATHERED_ROWS_H
#define VORELIN_TRACKER_JOURNAL_GATHERED_ROWS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/journal.h"
#include "tracker/journal/message_identity.h"
#include "tracker/state/message_state.h"

// A text of the buffer.
struct RowText {
    uint32_t at = 0;
    uint32_t size = 0;
};

struct GatheredAction {
    RowText command, script, target, node, reason;
    int64_t line = 0;
    bool failed = false;
};

struct GatheredMessage {
    int64_t batch = 0;
    int64_t arrived = 0;
    int64_t size = 0;
    RowText source, msgid, origin, from_name, from_address, to_name, to_address, subject,
        date_field;
    RowText body;  // still to hash, unless body_hashed
    IdentityHash hash;
    bool body_hashed = false;
    // journal_format's words and the tracker's own reasons: never freed.
    const char* fate = journal_format::kFateKept;
    const char* fate_reason = "";
    const char* state = journal_format::kStateDone;
    uint32_t first_action = 0;
    uint32_t actions = 0;
    int64_t removal = -1;  // its original's place in the batch's removals
    int64_t id = 0;        // once written
};

class GatheredRows {
public:
    std::vector<GatheredMessage> messages;

    // A message just analysed, from `source`; its body is kept when no
    // longer than `keep_at_most`, else hashed at once (in pieces, as read).
    GatheredMessage& add_message(const MessageState& message, std::string_view source,
                                 size_t keep_at_most);
    // An action of the last message.
    GatheredAction& add_action();
    RowText add(std::string_view text);
    // Upper case, as the journal names commands.
    RowText add_upper(std::string_view text);
    std::string_view view(RowText text) const;

    // The hash as 32 hex digits; the body must be hashed.
    static std::string hash_hex(const GatheredMessage& m) { return m.hash.hex(); }
    // Hashes a body that waits.
    void finish_hash(GatheredMessage& m) const;
    // Appends `m` of `from`, its texts and actions with it.
    void take(const GatheredRows& from, const GatheredMessage& m);
    // `row` as message `m` is (hashing its body if it waits), its strings
    // reused.
    void fill(GatheredMessage& m, JournalMessage& row) const;

    // Lets go of the texts and actions; the messages stay.
    void drop_texts();
    // Empty again, keeping what was allocated.
    void clear();

private:
    std::string text_;
    std::vector<GatheredAction> actions_;
};

#endif

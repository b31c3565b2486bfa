/*
 * Collects journal rows with their texts in one shared string, each text field being only an
 * offset and a size. A message is added first and its actions after it; its body is either parked
 * in the string or fed into the hash. Later a message can be copied to another collection or
 * written out as a JournalMessage, which finishes the hash if the body still waits. Offsets mean
 * something only with the buffer they were made for.
 */
#include "tracker/journal/gathered_rows.h"

#include "formats/stored_message.h"

namespace {

// Each text of a message row beside the column it fills, and each of an
// action row: one list for copying them and for filling the rows.
struct MessageText {
    RowText GatheredMessage::*gathered;
    std::string JournalMessage::*column;
};
// A text missing from this list would, after take(), still hold offsets into the other buffer, and
// fill() would leave its column as the reused row had it.
constexpr MessageText kMessageTexts[] = {
    {&GatheredMessage::source, &JournalMessage::source},
    {&GatheredMessage::msgid, &JournalMessage::msgid},
    {&GatheredMessage::origin, &JournalMessage::origin},
    {&GatheredMessage::from_name, &JournalMessage::from_name},
    {&GatheredMessage::from_address, &JournalMessage::from_address},
    {&GatheredMessage::to_name, &JournalMessage::to_name},
    {&GatheredMessage::to_address, &JournalMessage::to_address},
    {&GatheredMessage::subject, &JournalMessage::subject},
    {&GatheredMessage::date_field, &JournalMessage::date_field},
};

struct ActionText {
    RowText GatheredAction::*gathered;
    std::string JournalAction::*column;
};
constexpr ActionText kActionTexts[] = {
    {&GatheredAction::command, &JournalAction::command},
    {&GatheredAction::script, &JournalAction::script},
    {&GatheredAction::target, &JournalAction::target},
    {&GatheredAction::node, &JournalAction::node},
    {&GatheredAction::reason, &JournalAction::reason},
};

}  // namespace

RowText GatheredRows::add(std::string_view text) {
    const RowText t{static_cast<uint32_t>(text_.size()), static_cast<uint32_t>(text.size())};
    text_.append(text);
    return t;
}

RowText GatheredRows::add_upper(std::string_view text) {
    const RowText t = add(text);
    for (size_t i = t.at; i < text_.size(); ++i) {
        const char c = text_[i];
        if (c >= 'a' && c <= 'z')
            text_[i] = static_cast<char>(c - 'a' + 'A');
    }
    return t;
}

std::string_view GatheredRows::view(RowText t) const {
    // The view points into text_, so the next add may leave it dangling: use it before adding
    // more.
    return std::string_view(text_).substr(t.at, t.size);
}

GatheredMessage& GatheredRows::add_message(const MessageState& message, std::string_view source,
                                           size_t keep_at_most) {
    const StoredMessageHeader& h = message.file.header();
    const MessageAnalysis& a = message.analysis;
    GatheredMessage& m = messages.emplace_back();
    m.source = add(source);
    m.msgid = add(a.msgid_value);
    m.origin = add(a.msgid_text);
    m.from_name = add(h.from_name);
    m.to_name = add(h.to_name);
    m.from_address = add(a.origin_text);
    m.to_address = add(a.destination_text);
    m.subject = add(h.subject);
    m.date_field = add(h.date_time);
    m.hash = header_identity_hash(h);
    m.first_action = static_cast<uint32_t>(actions_.size());
    // The body starts where the buffer ends and must stay last until it is read: the kept part
    // grows by appending and is dropped by cutting the buffer at its start.
    m.body = RowText{static_cast<uint32_t>(text_.size()), 0};
    // Kept while the whole fits; past that, what was kept and the rest are
    // hashed as they come, and the buffer forgets the body.
    uint64_t length = 0;
    const auto take_piece = [&](std::string_view piece) {
        length += piece.size();
        // With a bound of 10 and two pieces of 6 bytes, the first is kept; the second would make
        // 12, so the kept 6 are hashed, then the new 6. The length still counts all 12.
        if (!m.body_hashed && m.body.size + piece.size() <= keep_at_most) {
            text_.append(piece);
            m.body.size += static_cast<uint32_t>(piece.size());
            return;
        }
        if (!m.body_hashed) {
            m.hash.add(view(m.body));
            text_.resize(m.body.at);
            m.body.size = 0;
            m.body_hashed = true;
        }
        m.hash.add(piece);
    };
    if (auto bytes = message.file.body_bytes()) {
        while (auto piece = bytes->next()) {
            if (piece->empty())
                break;
            take_piece(*piece);
        }
    } else {
        take_piece(message.file.body_as_read());
    }
    // An empty body never passes the bound, so even with a bound of 0 it would still be marked as
    // waiting.
    if (keep_at_most == 0)
        finish_hash(m);
    m.size = static_cast<int64_t>(stored_message::kHeaderSize + length);
    return m;
}

GatheredAction& GatheredRows::add_action() {
    // Needs a message to belong to. Its actions are found by first_action and this count, so they
    // must be added before the next message.
    ++messages.back().actions;
    return actions_.emplace_back();
}

void GatheredRows::finish_hash(GatheredMessage& m) const {
    if (m.body_hashed)
        return;
    m.hash.add(view(m.body));
    m.body_hashed = true;
}

void GatheredRows::take(const GatheredRows& from, const GatheredMessage& m) {
    const auto copy = [&](RowText t) { return add(from.view(t)); };
    // The copy brings over offsets into the other buffer, which are replaced below. `from` must be
    // another object, as this list may move when it grows.
    GatheredMessage& n = messages.emplace_back(m);
    for (const MessageText& t : kMessageTexts)
        n.*t.gathered = copy(m.*t.gathered);
    n.body = m.body_hashed ? RowText{} : copy(m.body);
    n.first_action = static_cast<uint32_t>(actions_.size());
    for (uint32_t i = 0; i < m.actions; ++i) {
        const GatheredAction& a = from.actions_[m.first_action + i];
        GatheredAction& b = actions_.emplace_back(a);
        for (const ActionText& t : kActionTexts)
            b.*t.gathered = copy(a.*t.gathered);
    }
}

void GatheredRows::fill(GatheredMessage& m, JournalMessage& row) const {
    finish_hash(m);
    const auto set = [&](std::string& to, RowText t) { to.assign(view(t)); };
    row.batch = m.batch;
    row.arrived = m.arrived;
    row.size = m.size;
    for (const MessageText& t : kMessageTexts)
        set(row.*t.column, m.*t.gathered);
    row.hash = m.hash.hex();
    row.fate = m.fate;
    row.fate_reason = m.fate_reason;
    row.state = m.state;
    row.actions.resize(m.actions);
    for (uint32_t i = 0; i < m.actions; ++i) {
        const GatheredAction& a = actions_[m.first_action + i];
        JournalAction& b = row.actions[i];
        for (const ActionText& t : kActionTexts)
            set(b.*t.column, a.*t.gathered);
        b.line = a.line;
        b.result = a.failed ? journal_format::kResultFailed : journal_format::kResultDone;
    }
}

void GatheredRows::drop_texts() {
    // Assigning fresh objects lets go of the memory, which clear() keeps for reuse. A waiting body
    // must be hashed before this, as its bytes go too.
    text_ = std::string();
    actions_ = std::vector<GatheredAction>();
}

void GatheredRows::clear() {
    messages.clear();
    text_.clear();
    actions_.clear();
}

#include "tracker/journal/gathered_rows.h"

#include "formats/stored_message.h"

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
    m.body = RowText{static_cast<uint32_t>(text_.size()), 0};
    // Kept while the whole fits; past that, what was kept and the rest are
    // hashed as they come, and the buffer forgets the body.
    uint64_t length = 0;
    const auto take_piece = [&](std::string_view piece) {
        length += piece.size();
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
    if (keep_at_most == 0)
        finish_hash(m);
    m.size = static_cast<int64_t>(stored_message::kHeaderSize + length);
    return m;
}

GatheredAction& GatheredRows::add_action() {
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
    GatheredMessage& n = messages.emplace_back(m);
    n.source = copy(m.source);
    n.msgid = copy(m.msgid);
    n.origin = copy(m.origin);
    n.from_name = copy(m.from_name);
    n.from_address = copy(m.from_address);
    n.to_name = copy(m.to_name);
    n.to_address = copy(m.to_address);
    n.subject = copy(m.subject);
    n.date_field = copy(m.date_field);
    n.body = m.body_hashed ? RowText{} : copy(m.body);
    n.first_action = static_cast<uint32_t>(actions_.size());
    for (uint32_t i = 0; i < m.actions; ++i) {
        const GatheredAction& a = from.actions_[m.first_action + i];
        GatheredAction& b = actions_.emplace_back(a);
        b.command = copy(a.command);
        b.script = copy(a.script);
        b.target = copy(a.target);
        b.node = copy(a.node);
        b.reason = copy(a.reason);
    }
}

void GatheredRows::fill(GatheredMessage& m, JournalMessage& row) const {
    finish_hash(m);
    const auto set = [&](std::string& to, RowText t) { to.assign(view(t)); };
    row.batch = m.batch;
    row.arrived = m.arrived;
    row.size = m.size;
    set(row.source, m.source);
    set(row.msgid, m.msgid);
    set(row.origin, m.origin);
    set(row.from_name, m.from_name);
    set(row.from_address, m.from_address);
    set(row.to_name, m.to_name);
    set(row.to_address, m.to_address);
    set(row.subject, m.subject);
    set(row.date_field, m.date_field);
    row.hash = m.hash.hex();
    row.fate = m.fate;
    row.fate_reason = m.fate_reason;
    row.state = m.state;
    row.actions.resize(m.actions);
    for (uint32_t i = 0; i < m.actions; ++i) {
        const GatheredAction& a = actions_[m.first_action + i];
        JournalAction& b = row.actions[i];
        set(b.command, a.command);
        set(b.script, a.script);
        b.line = a.line;
        b.result = a.failed ? journal_format::kResultFailed : journal_format::kResultDone;
        set(b.target, a.target);
        set(b.node, a.node);
        set(b.reason, a.reason);
    }
}

void GatheredRows::drop_texts() {
    text_ = std::string();
    actions_ = std::vector<GatheredAction>();
}

void GatheredRows::clear() {
    messages.clear();
    text_.clear();
    actions_.clear();
}

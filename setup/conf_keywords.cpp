/*
 * Ties each configuration keyword to a token, a kind of value and, for the single-valued ones, a
 * pointer to the ConfigRecord member it sets. The other functions are views of that one table: a
 * span to walk, a token list for GetToken, a lookup by token and a comparison through the member
 * pointers. A row's token must be its position counted from 1, because the lookup indexes with it.
 */
#include "setup/conf_keywords.h"

#include <vector>

namespace {

// Fixes the kind to text. MainAddress also lives in a string member but has the kind address, so
// its row is written out in full.
constexpr ConfKeyword text_field(const char* name, int32_t token, bool required,
                                 std::string ConfigRecord::*field) {
    return {name, token, ValueKind::text, required, field, nullptr, nullptr};
}
constexpr ConfKeyword flag_field(const char* name, int32_t token, uint8_t ConfigRecord::*field) {
    return {name, token, ValueKind::yes_no, false, nullptr, field, nullptr};
}
constexpr ConfKeyword number_field(const char* name, int32_t token, ValueKind kind,
                                   uint16_t ConfigRecord::*field) {
    return {name, token, kind, false, nullptr, nullptr, field};
}
constexpr ConfKeyword list_line(const char* name, int32_t token, ValueKind kind) {
    return {name, token, kind, false, nullptr, nullptr, nullptr};
}

// In the order of the record and its tail, which is the order the text form
// is written in.
const ConfKeyword kKeywords[] = {
    text_field("ScanMask", 1, true, &ConfigRecord::scan_mask),
    text_field("LogFile", 2, true, &ConfigRecord::log_file),
    {"MainAddress", 3, ValueKind::address, true, &ConfigRecord::main_address, nullptr, nullptr},
    text_field("ReservedText", 4, false, &ConfigRecord::reserved_text),
    text_field("AttachDir", 5, false, &ConfigRecord::attach_dir),
    flag_field("KillSentOnCreated", 6, &ConfigRecord::kill_sent_created),
    flag_field("IntlOnPack", 7, &ConfigRecord::add_intl_on_pack),
    text_field("MacroNText", 8, false, &ConfigRecord::macro_n_text),
    number_field("UueThreshold", 9, ValueKind::number, &ConfigRecord::uue_threshold),
    flag_field("UseLastread", 10, &ConfigRecord::use_lastread),
    text_field("ExtraFlags", 11, false, &ConfigRecord::extra_flags),
    number_field("RemovedMessageMode", 12, ValueKind::removed_mode,
                 &ConfigRecord::removed_message_mode),
    number_field("LogLevels", 13, ValueKind::log_levels, &ConfigRecord::log_mask),
    text_field("PacketDir", 14, false, &ConfigRecord::packet_dir),
    number_field("PackClearAttrs", 15, ValueKind::attributes, &ConfigRecord::pack_clear_attrs),
    number_field("PackSetAttrs", 16, ValueKind::attributes, &ConfigRecord::pack_set_attrs),
    number_field("BusyWaitMinutes", 17, ValueKind::number, &ConfigRecord::busy_wait_minutes),
    text_field("Journal", 18, false, &ConfigRecord::journal),
    number_field("JournalDays", 19, ValueKind::number, &ConfigRecord::journal_days),
    number_field("DupeHistoryDays", 20, ValueKind::number, &ConfigRecord::dupe_history_days),
    list_line("Aka", 21, ValueKind::aka),
    list_line("Script", 22, ValueKind::script),
    list_line("Domain", 23, ValueKind::domain),
};

struct TokenTable {
    TokenTable() {
        for (const ConfKeyword& k : kKeywords)
            rows.push_back({k.name, k.token});
        // The lookup result 0 belongs to this closing row, so no keyword may have token 0.
        rows.push_back({"", 0});
    }
    std::vector<TokenEntry> rows;
};

}  // namespace

std::span<const ConfKeyword> conf_keywords() {
    return kKeywords;
}

const TokenEntry* conf_keyword_tokens() {
    static const TokenTable table;  // built once, never changed
    return table.rows.data();
}

// Token 9 gives kKeywords[8], the UueThreshold row. Nothing checks the range: a caller must deal
// with 0 first, and a row added in the middle means renumbering those after it.
const ConfKeyword& conf_keyword(int32_t token) {
    return kKeywords[token - 1];
}

// A row has at most one member pointer set, so the first one found decides. List keywords have
// none and compare as equal; their entries are not part of ConfigRecord.
bool same_field(const ConfKeyword& k, const ConfigRecord& a, const ConfigRecord& b) {
    if (k.text != nullptr)
        return a.*k.text == b.*k.text;
    if (k.flag != nullptr)
        return a.*k.flag == b.*k.flag;
    if (k.number != nullptr)
        return a.*k.number == b.*k.number;
    return true;
}

// Gives an empty string for a kind without a list line, such as number.
const char* list_keyword_name(ValueKind kind) {
    for (const ConfKeyword& k : kKeywords) {
        if (!is_record_field(k) && k.kind == kind)
            return k.name;
    }
    return "";
}

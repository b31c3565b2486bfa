/*
 * Builds the text form in one string: a header, one line for each record field worth showing, then
 * the Aka, Script and Domain lines, each list under a comment of its own. The keyword table drives
 * the record part: its order is the order of the lines, and a row's kind selects the formatter.
 * Lists are written in the order they are stored, which for scripts is the order they run in.
 */
#include "setup/conf_writer.h"

#include "common/address.h"
#include "setup/attribute_names.h"
#include "setup/conf_keywords.h"
#include "setup/conf_values.h"
#include "setup/log_levels.h"

namespace {

constexpr size_t kKeywordColumn = 20;

std::string line(const char* keyword, const std::string& value) {
    std::string text = keyword;
    // Aka gets 17 blanks to reach the column. The sizes are compared before subtracting because
    // they are unsigned and would wrap; a keyword of 20 characters or more still gets one blank.
    text.append(kKeywordColumn > text.size() ? kKeywordColumn - text.size() : 1, ' ');
    return text + value + "\n";
}

// The kind decides which member pointer of the row is followed, so a row must have the pointer its
// kind calls for. Removed modes, log levels and attributes share the 16-bit number pointer and
// differ only in their formatter.
std::string field_value(const ConfKeyword& k, const ConfigRecord& r) {
    switch (k.kind) {
        case ValueKind::text:
            return quote_text(r.*k.text);
        case ValueKind::address:
            return r.*k.text;
        case ValueKind::yes_no:
            return format_yes_no(r.*k.flag);
        case ValueKind::number:
            return std::to_string(r.*k.number);
        case ValueKind::removed_mode:
            return format_removed_mode(r.*k.number);
        case ValueKind::log_levels:
            return format_log_levels(r.*k.number);
        case ValueKind::attributes:
            return format_attribute_mask(r.*k.number);
        default:
            return "";
    }
}

// The reserved text is free for the setup tool; shown only when something
// put a value there. The journal's settings are shown once one is set, so
// a node without a journal reads as it always did.
bool worth_showing(const ConfKeyword& k, const ConfigRecord& r) {
    if (k.text == &ConfigRecord::reserved_text)
        return !r.reserved_text.empty();
    // The three settings appear or vanish together: DupeHistoryDays at 30 is enough to bring out
    // JournalDays at its default too.
    if (k.text == &ConfigRecord::journal || k.number == &ConfigRecord::journal_days ||
        k.number == &ConfigRecord::dupe_history_days)
        return !r.journal.empty() || r.journal_days != config_format::kDefaultJournalDays ||
               r.dupe_history_days != 0;
    return true;
}

const char kHeader[] =
    "; vorelin.conf: the text form of vorelin.cfg, vorelin.aka, vorelin.msk and\n"
    "; vorelin.dmn. Run vorelincfg to write the four files from it.\n";
const char kAkaComment[] = "\n; Aka <address> [<zone>:<net> of the destinations it is used for]\n";
const char kScriptComment[] = "\n; Script <file>, in the order the scripts run\n";
const char kDomainComment[] =
    "\n; Domain <name> <outbound dir> <own zone> <zone list or -> [Default] [OwnZonePlain]\n";

}  // namespace

// The selector is compared as text with the numbers of the address. 2:5020/100.1 with 2 and 5020
// is written alone, since the reader fills those in again, but a zone text of 02 differs from 2
// and is written out, which keeps its zero.
std::string format_aka(const AkaEntry& aka) {
    const NetAddress own = parse_address(aka.address_text);
    if (aka.zone_text == std::to_string(own.zone) && aka.net_text == std::to_string(own.net))
        return aka.address_text;
    return aka.address_text + " " + aka.zone_text + ":" + aka.net_text;
}

// The first four words are told apart by position, so their order is fixed and an empty zone list
// needs its "-". The two marks follow only when set.
std::string format_domain(const DomainEntry& d) {
    std::string text = d.domain_name + " " + d.outbound_dir + " " + std::to_string(d.own_zone) +
                       " " + format_zone_list(d.zone_list);
    if (d.is_default != 0)
        text += " Default";
    if (d.own_zone_plain != 0)
        text += " OwnZonePlain";
    return text;
}

std::string format_conf(const ConfigSet& set) {
    std::string text = kHeader;
    text += "\n";
    for (const ConfKeyword& k : conf_keywords()) {
        if (is_record_field(k) && worth_showing(k, set.record))
            text += line(k.name, field_value(k, set.record));
    }
    text += kAkaComment;
    for (const AkaEntry& aka : set.akas)
        text += line(list_keyword_name(ValueKind::aka), format_aka(aka));
    text += kScriptComment;
    // File names go through quote_text, so that blanks at their ends survive the reading.
    for (const MaskEntry& script : set.scripts)
        text += line(list_keyword_name(ValueKind::script), quote_text(script.script_file));
    text += kDomainComment;
    for (const DomainEntry& domain : set.domains)
        text += line(list_keyword_name(ValueKind::domain), format_domain(domain));
    return text;
}

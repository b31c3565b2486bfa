// The keywords of vorelin.conf: one row per ConfigRecord field, then the
// list lines (Aka, Script, Domain). The parser looks words up in this table
// and the writer of the text form walks it, so the two cannot disagree.
#ifndef VORELIN_SETUP_CONF_KEYWORDS_H
#define VORELIN_SETUP_CONF_KEYWORDS_H

#include <cstdint>
#include <span>
#include <string>

#include "formats/config_files.h"
#include "stringlib/quarvel.h"

enum class ValueKind {
    text,          // the rest of the line, optionally in double quotes
    address,       // one address
    yes_no,        // Yes or No
    number,        // 0 to 65535
    removed_mode,  // Continue, EndScript, EndAllScripts or a number
    log_levels,    // level characters or a number
    attributes,    // attribute names, None or a number
    aka,           // one line per vorelin.aka record
    script,        // one line per vorelin.msk record
    domain,        // one line per vorelin.dmn record
};

struct ConfKeyword {
    const char* name;
    int32_t token;  // the value GetToken gives for `name`
    ValueKind kind;
    bool required;
    // The ConfigRecord field the keyword sets; the list keywords have none.
    std::string ConfigRecord::*text = nullptr;
    uint8_t ConfigRecord::*flag = nullptr;
    uint16_t ConfigRecord::*number = nullptr;
};

std::span<const ConfKeyword> conf_keywords();

// True for the keywords of ConfigRecord fields, false for the list lines.
inline bool is_record_field(const ConfKeyword& k) {
    return k.text != nullptr || k.flag != nullptr || k.number != nullptr;
}

// The name of the list line of `kind` (Aka, Script, Domain).
const char* list_keyword_name(ValueKind kind);

// The GetToken table of the names above, ending with its value-0 row.
const TokenEntry* conf_keyword_tokens();

// The row for a GetToken result (never 0).
const ConfKeyword& conf_keyword(int32_t token);

// True when `a` and `b` agree in the field that `keyword` sets.
bool same_field(const ConfKeyword& keyword, const ConfigRecord& a, const ConfigRecord& b);

#endif

#include "tracker/analysis/flags_line.h"

#include <string>
#include <vector>

#include "common/field_cursor.h"
#include "stringlib/quarvel.h"
#include "tracker/state/message_analysis.h"

namespace {

const TokenEntry kFlagsWords[] = {
    {"ZON", 1}, {"DIR", 2}, {"LOK", 3}, {"KFS", 4},  {"CFM", 5},   {"XMA", 6},
    {"IMM", 7}, {"TFS", 8}, {"A/S", 9}, {"HUB", 10}, {nullptr, 0},
};

// Indexed by the table's values.
constexpr uint16_t kFlagBits[] = {
    0,        kFlagZON, kFlagDIR, kFlagLOK, kFlagKFS, kFlagCFM,
    kFlagXMA, kFlagIMM, kFlagTFS, kFlagAS,  kFlagHUB,
};

// extra_flags is a comma-separated list; a field counts only when it equals
// the word exactly, blanks and letter case included.
bool listed_in_extra_flags(const std::string& extra_flags, const std::string& word) {
    FieldCursor fields(extra_flags);
    while (!fields.at_end()) {
        if (fields.next(',') == word)
            return true;
    }
    return false;
}

}  // namespace

uint16_t read_flags_words(Log& log, const std::string& extra_flags, LineWords& words) {
    uint16_t flags = 0;
    for (std::string word = words.next(); !word.empty(); word = words.next()) {
        const int32_t value = GetToken(kFlagsWords, word.c_str(), 0, 1);
        if (value != 0) {
            flags |= kFlagBits[value];
        } else if (!listed_in_extra_flags(extra_flags, word)) {
            log.write('^', "Unknown flag " + word);
        }
    }
    return flags;
}

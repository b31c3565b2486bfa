/*
 * Turns one control line into fields of the message analysis. The name after the mark byte is
 * looked up in a table, which also gives the offset where the words start; the matching case then
 * reads its words from there. MSGID lines also go through the run's set of seen lines, and Via
 * lines through the loop check. Both can only set their mark, so a later line of the message does
 * not clear it.
 */
#include "tracker/analysis/control_lines.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "tracker/analysis/duplicate_check.h"
#include "tracker/analysis/flags_line.h"
#include "tracker/analysis/line_words.h"
#include "tracker/analysis/via_loop.h"

namespace {

// The run ends when memory for keeping the line runs out.
bool msgid_seen_before(SeenMsgids& seen, std::string_view line) {
    try {
        return seen_before(seen, line);
    } catch (const std::bad_alloc&) {
        // A type of its own lets a caller tell this shortage from any other failed allocation.
        throw SeenMsgidsOutOfMemory{};
    }
}

enum ControlLineName : int32_t {
    kIntl = 1,
    kTopt = 2,
    kFmpt = 3,
    kFlags = 4,
    kMsgid = 5,
    kVia = 6,
};

struct ControlLineRow {
    std::string_view name;
    ControlLineName value;
};

const ControlLineRow kControlLineNames[] = {
    {"INTL", kIntl},   {"TOPT", kTopt},    {"FMPT", kFmpt},
    {"FLAGS", kFlags}, {"MSGID:", kMsgid}, {"Via", kVia},
};

// The name runs from the byte after 0x01 up to the first blank; a blank
// right after 0x01 leaves it empty, which names nothing. The words begin
// after the blanks that follow the name. Names are compared as written.
// The MSGID's address and serial as one text, for the journal.
std::string msgid_value(std::string_view line, uint32_t after_name) {
    std::string_view value = line.substr(std::min<size_t>(after_name, line.size()));
    // Cutting at a NUL comes before trimming, so blanks that stood ahead of it are trimmed too.
    value = value.substr(0, value.find('\0'));
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r' ||
                              value.back() == '\n'))
        value.remove_suffix(1);
    return std::string(value);
}

// For 0x01 followed by "MSGID: 2:5020/1 abcd", the name is bytes 1 to 6 and `after_name` becomes
// 8. An early return leaves `after_name` as the caller set it.
int32_t name_value(std::string_view line, uint32_t& after_name) {
    if (line.size() < 2 || line[1] == ' ')
        return 0;
    const size_t blank = line.find(' ', 1);
    const size_t name_end = blank == std::string_view::npos ? line.size() : blank;
    const size_t words = line.find_first_not_of(' ', name_end);
    // With no words after the name, the offset is the line's length, which still is a valid start
    // for substr.
    after_name = static_cast<uint32_t>(words == std::string_view::npos ? line.size() : words);
    const std::string_view name = line.substr(1, name_end - 1);
    for (const ControlLineRow& row : kControlLineNames) {
        if (name == row.name)
            return row.value;
    }
    return 0;
}

}  // namespace

void read_control_line(Log& log, const Config& config, SeenMsgids& seen, MessageAnalysis& analysis,
                       std::string_view line) {
    uint32_t after_name = 0;
    const int32_t name = name_value(line, after_name);
    LineWords words(line, after_name);
    switch (name) {
        case kIntl:
            // The destination stands first in INTL, so the order of these two reads matters.
            analysis.intl_dest_text = words.next();
            analysis.intl_orig_text = words.next();
            break;
        case kTopt:
            analysis.topt_text = words.next();
            break;
        case kFmpt:
            analysis.fmpt_text = words.next();
            break;
        case kFlags:
            analysis.flags |= read_flags_words(log, config.record.extra_flags, words);
            break;
        case kMsgid:
            analysis.msgid_text = words.next();
            analysis.msgid_value = msgid_value(line, after_name);
            // The whole line is compared, so the same address with another serial is no duplicate.
            if (msgid_seen_before(seen, line))
                analysis.duplicate = true;
            break;
        case kVia:
            analysis.has_via = true;
            // Once a loop is found, further Via lines are not checked.
            if (!analysis.loop && via_line_shows_loop(config, line, after_name))
                analysis.loop = true;
            break;
        default:
            break;
    }
}

#include "tracker/analysis/control_lines.h"

#include <cstdint>
#include <vector>

#include "stringlib/quarvel.h"
#include "tracker/analysis/duplicate_check.h"
#include "tracker/analysis/flags_line.h"
#include "tracker/analysis/line_words.h"
#include "tracker/analysis/via_loop.h"

namespace {

enum ControlLineName : int32_t {
    kIntl = 1,
    kTopt = 2,
    kFmpt = 3,
    kFlags = 4,
    kMsgid = 5,
    kVia = 6,
};

const TokenEntry kControlLineNames[] = {
    {"INTL", kIntl},    {"TOPT", kTopt}, {"FMPT", kFmpt}, {"FLAGS", kFlags},
    {"MSGID:", kMsgid}, {"Via", kVia},   {nullptr, 0},
};

// The name runs from the byte after 0x01 up to the first blank; a blank
// right after 0x01 leaves it empty, which names nothing.
int32_t name_value(const std::string& line, uint32_t& after_name) {
    if (line.size() < 2 || line[1] == ' ')
        return 0;
    std::vector<char> name(line.size() + 1);
    after_name = substr(line.c_str(), name.data(), 1, ' ');
    return GetToken(kControlLineNames, name.data(), 0, 1);
}

}  // namespace

void read_control_line(Tracker& t, MessageAnalysis& analysis, const std::string& line) {
    uint32_t after_name = 0;
    const int32_t name = name_value(line, after_name);
    LineWords words(line, after_name);
    switch (name) {
        case kIntl:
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
            analysis.flags |= read_flags_words(t.log, t.config.record.extra_flags, words);
            break;
        case kMsgid:
            analysis.msgid_text = words.next();
            if (seen_before(t, line))
                analysis.duplicate = true;
            break;
        case kVia:
            analysis.has_via = true;
            if (!analysis.loop && via_line_shows_loop(t.config, line, after_name))
                analysis.loop = true;
            break;
        default:
            break;
    }
}

// The control lines (kludges) of a stored message that the tracker reads:
// INTL, TOPT, FMPT, FLAGS, MSGID and Via. Other control lines are ignored.
#ifndef VORELIN_TRACKER_ANALYSIS_CONTROL_LINES_H
#define VORELIN_TRACKER_ANALYSIS_CONTROL_LINES_H

#include <string_view>

#include "tracker/analysis/duplicate_check.h"
#include "tracker/state/config.h"
#include "tracker/state/log.h"
#include "tracker/state/message_analysis.h"

inline constexpr char kControlLineMark = '\x01';

// Thrown when memory for keeping a MSGID runs out: the run ends, with
// kSeenMsgidsOutOfMemory, where the run state is at hand.
struct SeenMsgidsOutOfMemory {};
inline constexpr char kSeenMsgidsOutOfMemory[] = "Not Enough memmory to add dupe base record\n";

// Takes what the analysis keeps from one control line: `line` runs from the
// 0x01 byte to the end of the line, its CR left out. A later line of the
// same name overwrites the texts of an earlier one; FLAGS lines add up.
void read_control_line(Log& log, const Config& config, SeenMsgids& seen, MessageAnalysis& analysis,
                       std::string_view line);

#endif

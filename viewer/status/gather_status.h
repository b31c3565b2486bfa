// Gathers the status model of the node in the current directory: its
// vorelin.cfg names the journal and the log, vorelin.dmn the outbound
// trees, vorelin.ndx the listed systems. What cannot be read is noted in
// the model and left out; only an unreadable vorelin.cfg stops it.
#ifndef VORELIN_VIEWER_STATUS_GATHER_STATUS_H
#define VORELIN_VIEWER_STATUS_GATHER_STATUS_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "viewer/status/status_model.h"

namespace status {

inline constexpr size_t kRunsShown = 10;
inline constexpr size_t kErrorLinesShown = 20;
inline constexpr size_t kKeptShown = 50;
// The chart of messages per day reaches back at most this far.
inline constexpr int64_t kDaysCharted = 400;

// `late_after`: seconds an item may wait before its node stands out.
// Nothing, with `problem` set, when vorelin.cfg cannot be read.
std::optional<StatusModel> gather_status(platform::FileSystem& fs, platform::Clock& clock,
                                         int64_t late_after, std::string& problem);

// "2027-01-01" for days since 1970.
std::string date_of_day(int64_t day);

}  // namespace status

#endif

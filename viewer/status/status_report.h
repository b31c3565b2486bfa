// The status model as the viewer's report tree, which the text and JSON
// writers print: `vorelinview --report [--json]`.
#ifndef VORELIN_VIEWER_STATUS_STATUS_REPORT_H
#define VORELIN_VIEWER_STATUS_STATUS_REPORT_H

#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "viewer/report.h"
#include "viewer/status/status_model.h"

namespace status {

// Times are told in the local time of `clock`.
Report status_report(const StatusModel& model, platform::Clock& clock);

// "2 d 3 h", "5 h 12 min", "40 min", "30 s": how long something waited.
std::string age_text(int64_t seconds);

// "24 h", "7 d", "30 d": the windows of the link counts.
std::string window_name(size_t window);

}  // namespace status

#endif

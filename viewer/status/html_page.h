// The status model as one self-contained HTML page: the styles and the
// charts (SVG) are inside it, nothing is fetched and no script runs. It
// reads on a wide screen, on a phone (the tables turn into lists below
// 600 pixels) and on paper.
#ifndef VORELIN_VIEWER_STATUS_HTML_PAGE_H
#define VORELIN_VIEWER_STATUS_HTML_PAGE_H

#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "viewer/status/status_model.h"

namespace status {

// Times are told in the local time of `clock`.
std::string status_html(const StatusModel& model, platform::Clock& clock);

// "300 B", "1.5 KiB", "2.0 MiB".
std::string size_text(int64_t bytes);

}  // namespace status

#endif

// Has the mailer taken what the tracker left in the outbound? A netmail
// packet is taken once it is gone; a flow file once it is gone, or, line by
// line, once binkd has marked the line as sent ("~" in front). Beside it,
// binkd's hold and try state of the node, when those files exist.
#ifndef VORELIN_VIEWER_MAILER_PICKUP_H
#define VORELIN_VIEWER_MAILER_PICKUP_H

#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "viewer/report.h"

// Nothing when `target` is no file of the outbound (a new message, a JAM
// base, an address). `files`: the blank-separated file names of the
// message's subject, which a flow file lists for a file attach.
std::optional<Report> mailer_pickup(platform::FileSystem& fs, platform::Clock& clock,
                                    const std::string& target, std::string_view files);

#endif

// The outbound tree of one node for reading: for each zone directory and
// each address in it, what waits (netmail packets, flow files with the
// files they list, requests) with its flavour, and the busy flags.
#ifndef VORELIN_VIEWER_OUTBOUND_VIEW_H
#define VORELIN_VIEWER_OUTBOUND_VIEW_H

#include <string>

#include "platform/file_system.h"
#include "viewer/damage.h"
#include "viewer/report.h"
#include "viewer/view_options.h"

// `directory` is the outbound directory without zone extension, as
// vorelin.dmn names it; its zone directories ("outbound.003") stand beside
// it.
Report view_outbound(platform::FileSystem& fs, const std::string& directory,
                     const ViewOptions& options, Damage& damage);

// One flow file: each line with what the mailer does with its file, and
// that file's size (or that it is missing).
Report view_flow_file(platform::FileSystem& fs, std::string_view bytes, Damage& damage);

#endif

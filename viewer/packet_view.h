// A Type-2 packet for reading: its header and every packed message, with
// the damage found on the way (a message cut off, a wrong message type, no
// terminator, bytes after it).
#ifndef VORELIN_VIEWER_PACKET_VIEW_H
#define VORELIN_VIEWER_PACKET_VIEW_H

#include <string_view>

#include "viewer/damage.h"
#include "viewer/report.h"
#include "viewer/view_options.h"

Report view_packet(std::string_view bytes, const ViewOptions& options, Damage& damage);

// The number of whole messages of a packet; `damage` gets what is wrong.
size_t count_packet_messages(std::string_view bytes, Damage& damage);

#endif

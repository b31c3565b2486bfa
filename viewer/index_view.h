// The node index (vorelin.ndx) for reading: how many records, which
// addresses it holds more than once, and whether one address is listed, as
// the tracker looks it up (zone, net and node; the point is not compared).
#ifndef VORELIN_VIEWER_INDEX_VIEW_H
#define VORELIN_VIEWER_INDEX_VIEW_H

#include <string_view>

#include "viewer/damage.h"
#include "viewer/report.h"
#include "viewer/view_options.h"

Report view_node_index(std::string_view bytes, const ViewOptions& options, Damage& damage);

#endif

// A stored message (*.msg) for reading: its header fields, the attributes
// by name and its text taken apart.
#ifndef VORELIN_VIEWER_MESSAGE_VIEW_H
#define VORELIN_VIEWER_MESSAGE_VIEW_H

#include <string_view>

#include "viewer/damage.h"
#include "viewer/report.h"

Report view_stored_message(std::string_view bytes, Damage& damage);

#endif

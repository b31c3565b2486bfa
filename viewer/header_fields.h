// The header fields a stored message and a packed message share, added to
// a report in the one order both views show them.
#ifndef VORELIN_VIEWER_HEADER_FIELDS_H
#define VORELIN_VIEWER_HEADER_FIELDS_H

#include <string>

#include "viewer/field_text.h"
#include "viewer/report.h"

// Names, subject, the date as given, both addresses and the attributes
// with their names. `Header` is a StoredMessageHeader or a PackedHeading.
template <typename Header>
void add_shared_header_fields(Report& r, const Header& h, const std::string& date_time) {
    r.add("from_name", h.from_name);
    r.add("to_name", h.to_name);
    r.add("subject", h.subject);
    r.add("date_time", date_time);
    r.add_number("orig_net", h.orig_net);
    r.add_number("orig_node", h.orig_node);
    r.add_number("dest_net", h.dest_net);
    r.add_number("dest_node", h.dest_node);
    r.add_number("attributes", h.attributes);
    r.add("attribute_names", attribute_names(h.attributes));
}

#endif

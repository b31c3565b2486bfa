// The origin and destination of a message, derived from its INTL, FMPT,
// TOPT and MSGID lines and its header, and checked against the node index.
// Missing control lines and unlisted systems are warned about in the order
// the derivation meets them.
#ifndef VORELIN_TRACKER_ANALYSIS_ADDRESS_DERIVATION_H
#define VORELIN_TRACKER_ANALYSIS_ADDRESS_DERIVATION_H

#include <string>

#include "formats/stored_message.h"
#include "tracker/state/log.h"
#include "tracker/state/message_analysis.h"
#include "tracker/state/node_index.h"

// Fills the MSGID address, the origin and destination texts and the from
// and to addresses from what the body scan kept and the header. Where
// neither INTL nor MSGID gives a zone, the zone of `main_address` holds.
void derive_addresses(Log& log, const NodeIndex& index, const StoredMessageHeader& header,
                      const std::string& main_address, MessageAnalysis& analysis);

#endif

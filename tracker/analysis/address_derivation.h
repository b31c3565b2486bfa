// The origin and destination of a message, derived from its INTL, FMPT,
// TOPT and MSGID lines and its header, and checked against the node index.
// Missing control lines and unlisted systems are warned about in the order
// the derivation meets them.
#ifndef VORELIN_TRACKER_ANALYSIS_ADDRESS_DERIVATION_H
#define VORELIN_TRACKER_ANALYSIS_ADDRESS_DERIVATION_H

#include "tracker/state/message_state.h"
#include "tracker/state/tracker.h"

// Fills the MSGID address, the origin and destination texts and the from
// and to addresses from what the body scan kept.
void derive_addresses(Tracker& tracker, MessageState& message);

#endif

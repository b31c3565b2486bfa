#include "tracker/analysis/address_derivation.h"

#include <string>

#include "common/address.h"
#include "tracker/analysis/line_words.h"

namespace {

// INTL gives zone:net/node; without it the header's net and node are used
// with the zone found elsewhere. A point line adds the point. The result is
// a text of the state, so it holds at most 255 characters.
std::string address_text(const std::string& intl_text, uint16_t zone, uint16_t net, uint16_t node,
                         const std::string& point_text) {
    std::string text = !intl_text.empty() ? intl_text : format_address_3d({zone, net, node, 0});
    if (!point_text.empty())
        text += "." + point_text;
    if (text.size() > kMaxTextLength)
        text.resize(kMaxTextLength);
    return text;
}

void derive_msgid_address(Log& log, MessageAnalysis& m) {
    if (!m.msgid_text.empty()) {
        m.msgid_address = parse_address(m.msgid_text);
    } else {
        log.write('^', "No MSGID Kludge");
    }
}

// Without INTL and a zone in the MSGID, the message is mail of our own
// zone (FTS-0001 leaves both out between systems of one zone): zone 0 would
// make every such message unlisted.
uint16_t origin_zone(const MessageAnalysis& m, const std::string& main_address) {
    return m.msgid_address.zone != 0 ? m.msgid_address.zone : parse_address(main_address).zone;
}

void derive_origin(Log& log, const NodeIndex& index, const StoredMessageHeader& header,
                   const std::string& main_address, MessageAnalysis& m) {
    m.origin_text = address_text(m.intl_orig_text, origin_zone(m, main_address), header.orig_net,
                                 header.orig_node, m.fmpt_text);
    m.from_address = parse_address(m.origin_text);
    if (!index.find_node(m.from_address))
        log.write('^', "Unlisted From Address");
}

// The destination takes its zone from the origin when there is no INTL.
void derive_destination(Log& log, const NodeIndex& index, const StoredMessageHeader& header,
                        MessageAnalysis& m) {
    if (m.intl_dest_text.empty())
        log.write('^', "No INTL Kludge");
    m.destination_text = address_text(m.intl_dest_text, m.from_address.zone, header.dest_net,
                                      header.dest_node, m.topt_text);
    m.to_address = parse_address(m.destination_text);
    if (!index.find_node(m.to_address))
        log.write('^', "Unlisted To Address");
}

}  // namespace

void derive_addresses(Log& log, const NodeIndex& index, const StoredMessageHeader& header,
                      const std::string& main_address, MessageAnalysis& analysis) {
    derive_msgid_address(log, analysis);
    derive_origin(log, index, header, main_address, analysis);
    derive_destination(log, index, header, analysis);
}

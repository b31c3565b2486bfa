/*
 * Decodes one stored message from its bytes: a header of fixed size, then text up to the first
 * NUL. A short file is noted as damage but still decoded as far as it goes, so the report has the
 * same main fields either way.
 */
#include "viewer/message_view.h"

#include "formats/stored_message.h"
#include "platform/byte_fields.h"
#include "viewer/header_fields.h"
#include "viewer/message_text.h"

namespace {

// The eight bytes other software keeps zones and points in; the tracker
// itself takes them from the control lines.
Report further_fields(const std::string& further) {
    // Four 16-bit numbers are read at offsets 0, 2, 4 and 6 through a bare pointer, so the string
    // must hold at least eight bytes.
    const auto* p = reinterpret_cast<const unsigned char*>(further.data());
    Report r = Report::object();
    r.add_number("dest_zone", platform::get_u16(p));
    r.add_number("orig_zone", platform::get_u16(p + 2));
    r.add_number("dest_point", platform::get_u16(p + 4));
    r.add_number("orig_point", platform::get_u16(p + 6));
    return r;
}

Report header_report(const StoredMessageHeader& h) {
    Report r = Report::object();
    add_shared_header_fields(r, h, h.date_time);
    r.add_number("times_read", h.times_read);
    r.add_number("cost", h.cost);
    r.add_number("reply_to", h.reply_to);
    r.add_number("next_reply", h.next_reply);
    r.add("other_software_fields", further_fields(h.further));
    return r;
}

}  // namespace

Report view_stored_message(std::string_view bytes, Damage& damage) {
    using stored_message::kHeaderSize;
    Report r = Report::object();
    r.add("kind", "stored message");
    if (bytes.size() < kHeaderSize) {
        damage.push_back("the header is cut short: " + std::to_string(bytes.size()) + " of " +
                         std::to_string(kHeaderSize) + " bytes");
    }
    r.add("header", header_report(decode_message_header(bytes.substr(0, kHeaderSize))));
    // substr throws when it starts past the end, which a file shorter than the header would cause.
    const std::string_view rest = bytes.size() > kHeaderSize ? bytes.substr(kHeaderSize) : "";
    const size_t nul = rest.find('\0');
    // Without a NUL, find gives npos and the text is all the rest.
    const std::string_view text = rest.substr(0, nul);
    r.add_number("text_bytes", static_cast<int64_t>(text.size()));
    r.add_truth("text_ends_with_nul", nul != std::string_view::npos);
    // For "ab", a NUL and "xyz" the text has 2 bytes and 6 - 2 - 1 = 3 follow it; the field is
    // left out when nothing follows.
    if (nul != std::string_view::npos && nul + 1 < rest.size())
        r.add_number("bytes_after_text", static_cast<int64_t>(rest.size() - nul - 1));
    add_message_text(r, text);
    return r;
}

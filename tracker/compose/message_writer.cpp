/*
 * Appends the opening and closing pieces of a new message to a string owned by the caller; no file
 * is touched here. The two heading writers work alike: they fill a record, append its encoded
 * form, then the address or area lines, and last the MSGID line. Each of them draws one serial
 * from the counter passed in, so messages written in the same second still get different MSGIDs as
 * long as they share that counter. The Via, tear and origin writers take a ready address text and
 * use no serial.
 */
#include "tracker/compose/message_writer.h"

#include <cstdio>

#include "common/address.h"
#include "common/ascii.h"
#include "common/date_text.h"
#include "common/padded_number.h"
#include "common/version.h"
#include "formats/packet.h"
#include "formats/stored_message.h"

namespace {

// The packed heading uses these as they are; the stored header may add kKillSent.
constexpr uint16_t kNewMessageAttributes = stored_message::kPrivate | stored_message::kLocal;

// A control line: the SOH byte, the text and one carriage return.
void control_line(std::string& out, const std::string& text) {
    out += '\x01';
    out += text;
    out += '\r';
}

// A text beyond 511 characters would be cut without notice; the callers here pass only numbers and
// a month abbreviation and stay far below. The values go through C variable arguments, so they
// must match the format exactly, and a std::string has to be passed as its c_str().
std::string formatted(const char* format, auto... values) {
    char text[512];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

void write_address_lines(std::string& out, const NetAddress& origin,
                         const NetAddress& destination) {
    // The destination comes first, and neither address shows its point; the points follow on lines
    // of their own. From 2:345/1.5 to 2:345/2 this gives "INTL 2:345/2 2:345/1" and "FMPT 5", with
    // no TOPT line because the destination's point is 0.
    control_line(out, formatted("INTL %u:%u/%u %u:%u/%u", destination.zone, destination.net,
                                destination.node, origin.zone, origin.net, origin.node));
    if (origin.point != 0)
        control_line(out, formatted("FMPT %u", origin.point));
    if (destination.point != 0)
        control_line(out, formatted("TOPT %u", destination.point));
}

// Always eight hex digits, with leading zeros. The cast makes the value match %lx, as uint32_t
// need not be an unsigned long.
std::string serial_text(SerialCounter& serials, platform::Clock& clock) {
    return formatted("%08lx", static_cast<unsigned long>(next_serial(serials, clock)));
}

bool is_netmail_area(const std::string& area) {
    return equal_ignoring_case(area, "NETMAIL");
}

}  // namespace

uint32_t next_serial(SerialCounter& serials, platform::Clock& clock) {
    return serials.next(clock);
}

// Every number has two digits and two spaces separate date and time, which keeps the text at 19
// characters and leaves the twentieth byte of the date field for a NUL.
std::string message_date_text(const platform::LocalTime& time) {
    return formatted("%2.2d %s %2.2d  %2.2d:%2.2d:%2.2d", time.day,
                     month_abbreviation(time.month).c_str(), two_digit_year(time.year), time.hour,
                     time.minute, time.second);
}

void write_message_header(SerialCounter& serials, platform::Clock& clock, bool kill_sent,
                          std::string& out, const std::string& from_name, const NetAddress& origin,
                          const std::string& to_name, const NetAddress& destination,
                          const std::string& subject, const std::string& domain) {
    // Only net and node are put into the record. Zones and points reach the reader through the
    // address lines written after it, so those lines belong to every stored message. Members not
    // set here keep their defaults.
    StoredMessageHeader h;
    h.from_name = from_name;
    h.to_name = to_name;
    h.subject = subject;
    h.date_time = message_date_text(clock.local_now());
    h.dest_node = destination.node;
    h.orig_node = origin.node;
    h.orig_net = origin.net;
    h.dest_net = destination.net;
    h.attributes = kNewMessageAttributes;
    if (kill_sent)
        h.attributes |= stored_message::kKillSent;
    out += encode_message_header(h);  // cuts each text to its field
    write_address_lines(out, origin, destination);
    // The origin is given with its point, and the domain follows it directly, so `domain` must
    // bring its own '@': "2:345/1.5" and "@fidonet" become "2:345/1.5@fidonet".
    control_line(out,
                 "MSGID: " + format_address(origin) + domain + " " + serial_text(serials, clock));
}

void write_packed_heading(SerialCounter& serials, platform::Clock& clock, std::string& out,
                          const std::string& from_name, const NetAddress& origin,
                          const std::string& to_name, const NetAddress& destination,
                          const std::string& subject, const std::string& area) {
    PackedHeading heading;
    heading.orig_node = origin.node;
    heading.dest_node = destination.node;
    heading.orig_net = origin.net;
    heading.dest_net = destination.net;
    heading.attributes = kNewMessageAttributes;
    heading.date = message_date_text(clock.local_now());
    heading.to_name = to_name;
    heading.from_name = from_name;
    heading.subject = subject;
    out += encode_packed_heading(heading);  // cuts each text to its field
    // The AREA line carries no SOH byte, so it does not go through control_line. An echomail
    // message gets no INTL, FMPT or TOPT, which leaves the MSGID as the one line here that shows
    // the origin's zone and point.
    if (is_netmail_area(area)) {
        write_address_lines(out, origin, destination);
    } else {
        out += "AREA:" + area + "\r";
    }
    // There is no domain parameter in this function, so the address stands alone before the
    // serial.
    control_line(out, "MSGID: " + format_address(origin) + " " + serial_text(serials, clock));
}

void write_via_line(platform::Clock& clock, std::string& out, const std::string& address_text) {
    // Read once, so that date, time and offset belong to the same moment even if a second or a
    // change of offset passes meanwhile.
    const platform::LocalTime now = clock.local_now();
    // "\x01Via <address> @YYYYMMDD.HHMMSS.UTC+h Vorelin <version>\r"; the
    // real offset of this moment, in whole hours toward zero.
    const long offset_hours = now.utc_offset / 3600;
    out += "\x01Via ";
    out += address_text;
    out += " @";
    append_padded_decimal(out, now.year, 4);
    append_padded_decimal(out, now.month, 2);
    append_padded_decimal(out, now.day, 2);
    out += '.';
    append_padded_decimal(out, now.hour, 2);
    append_padded_decimal(out, now.minute, 2);
    append_padded_decimal(out, now.second, 2);
    out += ".UTC";
    // Only the plus needs writing, since a negative number brings its own minus. Division drops
    // the fraction: -18000 seconds give "-5", while -1800 give 0 and therefore "+0".
    if (offset_hours >= 0)
        out += '+';
    append_padded_decimal(out, offset_hours, 1);
    out += " Vorelin ";
    out += kVersionText;
    out += '\r';
}

// Starts with a carriage return, so it begins a new line even when the body did not end with one,
// and it has none at its end. write_origin_line opens in the same way, so the two can be called
// one after the other, tear line first.
void write_tear_line(std::string& out) {
    out += std::string("\r--- Vorelin ") + kVersionText + " " + kCreditText;
}

void write_origin_line(std::string& out, const std::string& address_text) {
    out += std::string("\r * Origin: Vorelin ") + kVersionText + " " + kCreditText + " (" +
           address_text + ")";
}

// The pieces every new message of the tracker is put together from: the
// stored-message header with its INTL, FMPT, TOPT and MSGID lines, the
// heading of a packed message, and the Via, tear and origin lines that mark
// mail written here. They append to a buffer; the caller writes it out whole
// and checks that write. All of them share the run's serial counter.
#ifndef VORELIN_TRACKER_COMPOSE_MESSAGE_WRITER_H
#define VORELIN_TRACKER_COMPOSE_MESSAGE_WRITER_H

#include <cstdint>
#include <string>

#include "formats/net_address.h"
#include "platform/clock.h"
#include "tracker/state/serial_counter.h"

// The credit text behind the version in the banner-like lines.
inline constexpr char kCreditText[] = "netmail tracker for FidoNet-technology networks";

// The next serial of the run (see SerialCounter).
uint32_t next_serial(SerialCounter& serials, platform::Clock& clock);

// "05 Mar 26  09:07:03": the 19-character date of a new message.
std::string message_date_text(const platform::LocalTime& time);

// Header of a new stored message, then INTL, FMPT/TOPT where the points are
// not 0, and MSGID with `domain` (an address's "@domain" part, or empty).
// `kill_sent` marks it to be killed once sent.
void write_message_header(SerialCounter& serials, platform::Clock& clock, bool kill_sent,
                          std::string& out, const std::string& from_name, const NetAddress& origin,
                          const std::string& to_name, const NetAddress& destination,
                          const std::string& subject, const std::string& domain);

// Leading part of a packed message in a Type-2 packet; `area` NETMAIL (any
// case) gives the netmail address lines, any other an AREA line.
void write_packed_heading(SerialCounter& serials, platform::Clock& clock, std::string& out,
                          const std::string& from_name, const NetAddress& origin,
                          const std::string& to_name, const NetAddress& destination,
                          const std::string& subject, const std::string& area);

void write_via_line(platform::Clock& clock, std::string& out, const std::string& address_text);
void write_tear_line(std::string& out);
void write_origin_line(std::string& out, const std::string& address_text);

#endif

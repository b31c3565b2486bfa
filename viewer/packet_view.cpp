/*
 * Reads a packet as a header followed by messages up to a terminator. walk_messages owns the
 * reading loop and the damage notes, and hands each whole message to a callback: view_packet turns
 * it into a report, count_packet_messages ignores it, so both arrive at the same count. The header
 * report is made before the walk checks the length, which is why the small readers here accept
 * offsets past the end.
 */
#include "viewer/packet_view.h"

#include "common/address.h"
#include "formats/packet.h"
#include "platform/byte_fields.h"
#include "viewer/field_text.h"
#include "viewer/header_fields.h"
#include "viewer/message_text.h"

namespace {

// Bytes past the end read as zero, so a header that is cut short still gives a value.
uint16_t word_at(std::string_view bytes, size_t offset) {
    unsigned char r[2] = {};
    for (size_t i = 0; i < 2 && offset + i < bytes.size(); ++i)
        r[i] = static_cast<unsigned char>(bytes[offset + i]);
    return platform::get_u16(r);
}

uint8_t byte_at(std::string_view bytes, size_t offset) {
    return offset < bytes.size() ? static_cast<uint8_t>(bytes[offset]) : 0;
}

Report password_report(const std::string& password, const ViewOptions& options) {
    // An unset password gives empty text, so it can be told from a hidden one, of which only the
    // length is shown.
    if (password.empty())
        return Report::text("");
    if (options.show_passwords)
        return Report::text(password);
    return Report::text("(set, " + std::to_string(password.size()) +
                        " characters; --show-passwords shows it)");
}

Report header_report(std::string_view bytes, const ViewOptions& options) {
    using namespace packet;
    const PacketHeader h = decode_packet_header(bytes);
    const uint16_t capability = word_at(bytes, kCapability);
    const uint16_t swapped = word_at(bytes, kCapabilitySwapped);
    // The capability word is believed only if its second copy holds the same bytes exchanged:
    // 0x0001 needs 0x0100 there. The cast drops what the left shift pushes above 16 bits; without
    // it 0x1234 would give 0x123412 and never match 0x3412.
    const bool type_2_plus =
        (capability & kCapabilityType2Plus) != 0 &&
        swapped == static_cast<uint16_t>((capability >> 8) | (capability << 8));
    Report r = Report::object();
    r.add("origin", format_address(h.origin));
    r.add("destination", format_address(h.destination));
    // The header counts months from 0, so 0 is shown as month 1.
    r.add("date", date_text(h.year, h.month + 1, h.day, h.hour, h.minute, h.second));
    r.add_number("packet_type", h.packet_type);
    r.add_truth("type_2_plus", type_2_plus);
    r.add("capability_word", hex_text(capability, 4));
    // The code's two bytes have offsets of their own, so they are joined by hand: low 0xFE and
    // high 0x01 make 510.
    r.add_number("product_code", byte_at(bytes, kProductLow) | (byte_at(bytes, kProductHigh) << 8));
    r.add("revision", std::to_string(byte_at(bytes, kRevisionMajor)) + "." +
                          std::to_string(byte_at(bytes, kRevisionMinor)));
    r.add_number("baud", word_at(bytes, kBaud));
    r.add_number("aux_net", word_at(bytes, kAuxNet));
    r.add("password", password_report(h.password, options));
    return r;
}

Report message_report(const PackedMessage& m, size_t offset) {
    const PackedHeading& h = m.heading;
    Report r = Report::object();
    r.add_number("offset", static_cast<int64_t>(offset));
    r.add_number("message_type", h.message_type);
    // Going through c_str() ends the date at its first NUL.
    add_shared_header_fields(r, h, std::string(h.date.c_str()));
    r.add_number("cost", h.cost);
    add_message_text(r, m.text);
    return r;
}

// Walks the messages after the header; `each` sees every whole one.
template <typename Each>
size_t walk_messages(std::string_view bytes, Damage& damage, Each each) {
    using namespace packet;
    if (bytes.size() < kHeaderSize) {
        damage.push_back("the header is cut short: " + std::to_string(bytes.size()) + " of " +
                         std::to_string(kHeaderSize) + " bytes");
        return 0;
    }
    const uint16_t type = word_at(bytes, kPacketType);
    // Another packet type is noted, but the walk goes on and tries the messages all the same.
    if (type != kType2)
        damage.push_back("packet type " + std::to_string(type) + ", not 2");
    size_t offset = kHeaderSize;
    size_t count = 0;
    for (;;) {
        if (offset >= bytes.size()) {
            damage.push_back("the packet ends without its terminator");
            break;
        }
        // The read moves offset on, so the start is kept for the damage notes and the callback.
        const size_t start = offset;
        PackedMessage message;
        const PacketRead read = read_packed_message(bytes, offset, message);
        if (read == PacketRead::end) {
            // The min keeps the unsigned subtraction from wrapping when the data ends inside the
            // terminator. In 100 bytes with a two-byte terminator at 90, 8 bytes come after it.
            const size_t after = bytes.size() - std::min(bytes.size(), offset + kTerminatorSize);
            if (after > 0) {
                damage.push_back(std::to_string(after) + " bytes after the terminator at offset " +
                                 std::to_string(offset));
            }
            break;
        }
        if (read == PacketRead::incomplete) {
            damage.push_back("message " + std::to_string(count + 1) + " at offset " +
                             std::to_string(start) + " is cut off");
            break;
        }
        // A wrong type suggests the place of the next message cannot be relied on, so the walk
        // stops and this message is neither counted nor passed on.
        if (message.heading.message_type != kPackedMessageType) {
            damage.push_back("message " + std::to_string(count + 1) + " at offset " +
                             std::to_string(start) + " has type " +
                             std::to_string(message.heading.message_type) +
                             ", not 2; nothing after it is read");
            break;
        }
        // Counting and the callback go together, so the count equals the number of messages `each`
        // has seen.
        ++count;
        each(message, start);
    }
    return count;
}

}  // namespace

Report view_packet(std::string_view bytes, const ViewOptions& options, Damage& damage) {
    Report r = Report::object();
    r.add("kind", "packet");
    r.add("header", header_report(bytes, options));
    Report messages = Report::list();
    // The callback fills `messages` while the walk runs, so the list may only be moved into the
    // report afterwards.
    const size_t count = walk_messages(bytes, damage, [&](const PackedMessage& m, size_t at) {
        messages.push(message_report(m, at));
    });
    r.add_number("message_count", static_cast<int64_t>(count));
    r.add("messages", std::move(messages));
    return r;
}

size_t count_packet_messages(std::string_view bytes, Damage& damage) {
    return walk_messages(bytes, damage, [](const PackedMessage&, size_t) {});
}

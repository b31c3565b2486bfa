/*
 * Turns the raw bytes of a message header into a StoredMessageHeader and back, and changes single
 * texts in a header held in memory. Decoding keeps the padded raw bytes beside the parsed fields.
 * Encoding starts from those bytes and lays the fields over them, while replace_header_text
 * updates both, so that the encoder later finds that text equal and leaves the field alone.
 */
#include "formats/stored_message.h"

#include <algorithm>
#include <utility>

#include "platform/byte_fields.h"

using namespace stored_message;

namespace {

// A text up to its NUL or the end of its field.
std::string field_text(const unsigned char* p, size_t width) {
    size_t n = 0;
    while (n < width && p[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

}  // namespace

StoredMessageHeader decode_message_header(std::string_view bytes) {
    // The zero-filled copy lets every fixed offset below be read without a bounds check. An input
    // of 100 bytes gives the subject its first 28 bytes and zeros for the rest; bytes past
    // kHeaderSize are ignored.
    std::string raw(kHeaderSize, '\0');
    std::copy_n(bytes.begin(), std::min(bytes.size(), kHeaderSize), raw.begin());
    const auto* p = reinterpret_cast<const unsigned char*>(raw.data());
    StoredMessageHeader h;
    h.from_name = field_text(p + kFromName, kNameSize);
    h.to_name = field_text(p + kToName, kNameSize);
    h.subject = field_text(p + kSubject, kSubjectSize);
    h.date_time = field_text(p + kDateTime, kDateTimeSize);
    h.times_read = platform::get_u16(p + kTimesRead);
    h.dest_node = platform::get_u16(p + kDestNode);
    h.orig_node = platform::get_u16(p + kOrigNode);
    h.cost = platform::get_u16(p + kCost);
    h.orig_net = platform::get_u16(p + kOrigNet);
    h.dest_net = platform::get_u16(p + kDestNet);
    h.further = raw.substr(kFurther, kFurtherSize);
    h.reply_to = platform::get_u16(p + kReplyTo);
    h.attributes = platform::get_u16(p + kAttributes);
    h.next_reply = platform::get_u16(p + kNextReply);
    // This move has to come last, because p points into raw and further is cut from it.
    h.raw = std::move(raw);
    return h;
}

namespace {

// Rewrites a text field only when the text differs from what it holds.
void put_changed_text(unsigned char* p, size_t width, const std::string& text) {
    // Only the text before the NUL is compared. A 36-character name that fills its field therefore
    // counts as unchanged and escapes put_text, which would cut it to 35.
    if (field_text(p, width) != text)
        platform::put_text(p, width, text);
}

// Ties a member of the header to its place in the raw bytes, so that replace_header_text treats
// all three texts alike.
struct TextField {
    std::string StoredMessageHeader::*text;
    size_t offset;
    size_t width;
};

TextField text_field(HeaderText field) {
    switch (field) {
        case HeaderText::from_name:
            return {&StoredMessageHeader::from_name, kFromName, kNameSize};
        case HeaderText::to_name:
            return {&StoredMessageHeader::to_name, kToName, kNameSize};
        case HeaderText::subject:
            break;
    }
    return {&StoredMessageHeader::subject, kSubject, kSubjectSize};
}

}  // namespace

void replace_header_text(StoredMessageHeader& header, HeaderText field, std::string_view text) {
    const TextField f = text_field(field);
    std::string& value = header.*f.text;
    // One byte is held back for the terminator: a name keeps at most 35 characters of its 36-byte
    // field.
    value = std::string(text.substr(0, f.width - 1));
    if (header.raw.size() == kHeaderSize)
        platform::put_text(reinterpret_cast<unsigned char*>(header.raw.data()) + f.offset, f.width,
                           value);
}

std::string encode_message_header(const StoredMessageHeader& h) {
    // A raw of any other size counts as absent, and the fields then go onto zeros.
    std::string raw = h.raw.size() == kHeaderSize ? h.raw : std::string(kHeaderSize, '\0');
    auto* p = reinterpret_cast<unsigned char*>(raw.data());
    put_changed_text(p + kFromName, kNameSize, h.from_name);
    put_changed_text(p + kToName, kNameSize, h.to_name);
    put_changed_text(p + kSubject, kSubjectSize, h.subject);
    put_changed_text(p + kDateTime, kDateTimeSize, h.date_time);
    platform::put_u16(p + kTimesRead, h.times_read);
    platform::put_u16(p + kDestNode, h.dest_node);
    platform::put_u16(p + kOrigNode, h.orig_node);
    platform::put_u16(p + kCost, h.cost);
    platform::put_u16(p + kOrigNet, h.orig_net);
    platform::put_u16(p + kDestNet, h.dest_net);
    // A further shorter than its field leaves the remaining bytes as raw had them; a longer one is
    // cut.
    std::copy_n(h.further.begin(), std::min(h.further.size(), kFurtherSize),
                raw.begin() + kFurther);
    platform::put_u16(p + kReplyTo, h.reply_to);
    platform::put_u16(p + kAttributes, h.attributes);
    platform::put_u16(p + kNextReply, h.next_reply);
    return raw;
}

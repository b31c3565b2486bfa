// The stored message (*.msg): a 190-byte header, then the body up to the
// first NUL or the end of the file. Offsets, attribute bits, and the header
// as held in memory with its reader and writer.
#ifndef VORELIN_FORMATS_STORED_MESSAGE_H
#define VORELIN_FORMATS_STORED_MESSAGE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace stored_message {

inline constexpr size_t kHeaderSize = 190;
inline constexpr size_t kFromName = 0;    // 36 bytes
inline constexpr size_t kToName = 36;     // 36 bytes
inline constexpr size_t kSubject = 72;    // 72 bytes
inline constexpr size_t kDateTime = 144;  // 20 bytes
inline constexpr size_t kTimesRead = 164;
inline constexpr size_t kDestNode = 166;
inline constexpr size_t kOrigNode = 168;
inline constexpr size_t kCost = 170;
inline constexpr size_t kOrigNet = 172;
inline constexpr size_t kDestNet = 174;
inline constexpr size_t kFurther = 176;  // 8 bytes other software uses
inline constexpr size_t kReplyTo = 184;
inline constexpr size_t kAttributes = 186;
inline constexpr size_t kNextReply = 188;

inline constexpr size_t kNameSize = 36;
inline constexpr size_t kSubjectSize = 72;
inline constexpr size_t kDateTimeSize = 20;
inline constexpr size_t kFurtherSize = 8;

// Attribute bits.
inline constexpr uint16_t kPrivate = 0x0001;
inline constexpr uint16_t kCrash = 0x0002;
inline constexpr uint16_t kReceived = 0x0004;
inline constexpr uint16_t kSent = 0x0008;
inline constexpr uint16_t kFileAttached = 0x0010;
inline constexpr uint16_t kInTransit = 0x0020;
inline constexpr uint16_t kOrphan = 0x0040;
inline constexpr uint16_t kKillSent = 0x0080;
inline constexpr uint16_t kLocal = 0x0100;
inline constexpr uint16_t kHold = 0x0200;
inline constexpr uint16_t kFileRequest = 0x0800;
inline constexpr uint16_t kReturnReceiptRequest = 0x1000;
inline constexpr uint16_t kIsReturnReceipt = 0x2000;
inline constexpr uint16_t kAuditRequest = 0x4000;
inline constexpr uint16_t kUpdateRequest = 0x8000;

}  // namespace stored_message

// Texts are read to their first NUL or the whole width of their field (a
// name of 36 characters fills its field without a terminator); texts
// written here are cut to leave room for the terminator.
struct StoredMessageHeader {
    std::string from_name;  // at most 36 characters
    std::string to_name;    // at most 36 characters
    std::string subject;    // at most 72 characters
    std::string date_time;  // at most 20 characters
    uint16_t times_read = 0;
    uint16_t dest_node = 0;
    uint16_t orig_node = 0;
    uint16_t cost = 0;
    uint16_t orig_net = 0;
    uint16_t dest_net = 0;
    std::string further = std::string(stored_message::kFurtherSize, '\0');  // kept byte for byte
    uint16_t reply_to = 0;
    uint16_t attributes = 0;
    uint16_t next_reply = 0;
    // The 190 bytes as read; empty for a header composed here. Written back
    // under the fields, so that a rewrite or a copy keeps every byte that the
    // run did not change, also those after a text's terminator.
    std::string raw;
};

// The texts that scripts replace whole.
enum class HeaderText { from_name, to_name, subject };

// Puts `text` into the field, cut to leave room for its terminator; the
// field's bytes are then written whole (the text, then NUL up to the end of
// the field), also when the text equals the old one.
void replace_header_text(StoredMessageHeader& header, HeaderText field, std::string_view text);

// Reads a header from up to 190 bytes; missing bytes read as zero.
StoredMessageHeader decode_message_header(std::string_view bytes);

// The 190 header bytes; texts cut to their fields. A text equal to what
// `raw` holds keeps its bytes from there.
std::string encode_message_header(const StoredMessageHeader& header);

#endif

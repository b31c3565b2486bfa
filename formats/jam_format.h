// The parts of the JAM message base format that the tracker writes and its
// tools read: file names, record sizes, field offsets and the constant
// values. Records are put together and taken apart field by field at these
// offsets with the little-endian helpers.
#ifndef VORELIN_FORMATS_JAM_FORMAT_H
#define VORELIN_FORMATS_JAM_FORMAT_H

#include <cstddef>
#include <cstdint>

namespace jam {

// A base is named by a path without extension; these follow it.
inline constexpr char kHeaderFile[] = ".jhr";
inline constexpr char kIndexFile[] = ".jdx";
inline constexpr char kTextFile[] = ".jdt";
inline constexpr char kLastreadFile[] = ".jlr";

// "JAM" and a NUL, at the start of the base header and of every message
// header.
inline constexpr unsigned char kSignature[4] = {'J', 'A', 'M', 0};
inline constexpr size_t kSignatureSize = sizeof kSignature;

// Stands in every CRC field: no CRC computed, no password set.
inline constexpr uint32_t kNoCrc = 0xFFFFFFFF;

// Base header: the first bytes of the .jhr file.
inline constexpr size_t kBaseHeaderSize = 1024;
namespace base {
inline constexpr size_t kSignatureAt = 0;
inline constexpr size_t kDateCreated = 4;
inline constexpr size_t kModificationCounter = 8;
inline constexpr size_t kActiveMessages = 12;
inline constexpr size_t kPasswordCrc = 16;
inline constexpr size_t kBaseMessageNumber = 20;
// 1000 reserved bytes follow up to kBaseHeaderSize.
}  // namespace base
inline constexpr uint32_t kFirstBaseMessageNumber = 1;

// Message header, appended to the .jhr file and followed by its subfields.
inline constexpr size_t kMessageHeaderSize = 76;
namespace message {
inline constexpr size_t kSignatureAt = 0;
inline constexpr size_t kRevision = 4;
inline constexpr size_t kReserved = 6;
inline constexpr size_t kSubfieldLength = 8;
inline constexpr size_t kTimesRead = 12;
inline constexpr size_t kMsgIdCrc = 16;
inline constexpr size_t kReplyCrc = 20;
inline constexpr size_t kReplyTo = 24;
inline constexpr size_t kFirstReply = 28;
inline constexpr size_t kNextReply = 32;
inline constexpr size_t kDateWritten = 36;
inline constexpr size_t kDateReceived = 40;
inline constexpr size_t kDateProcessed = 44;
inline constexpr size_t kMessageNumber = 48;
inline constexpr size_t kAttribute = 52;
inline constexpr size_t kAttribute2 = 56;
inline constexpr size_t kTextOffset = 60;
inline constexpr size_t kTextLength = 64;
inline constexpr size_t kPasswordCrc = 68;
inline constexpr size_t kCost = 72;
}  // namespace message
inline constexpr uint16_t kRevision = 1;
inline constexpr uint32_t kAttributeLocal = 0x00000001;
inline constexpr uint32_t kAttributeTypeEcho = 0x01000000;
inline constexpr uint32_t kAttributeDeleted = 0x80000000;

// Subfield: identifier (u16), high identifier (u16, 0), data length (u32),
// then the data without terminator.
inline constexpr size_t kSubfieldHeaderSize = 8;
namespace subfield {
inline constexpr size_t kId = 0;
inline constexpr size_t kHighId = 2;
inline constexpr size_t kDataLength = 4;
}  // namespace subfield
enum SubfieldId : uint16_t {
    kOriginAddress = 0,
    kSenderName = 2,
    kReceiverName = 3,
    kMsgId = 4,
    kSubject = 6,
};

// Index record: the receiver-name CRC, then the offset of the message
// header in the .jhr file.
inline constexpr size_t kIndexRecordSize = 8;
namespace index_record {
inline constexpr size_t kReceiverCrc = 0;
inline constexpr size_t kHeaderOffset = 4;
}  // namespace index_record
// Index records of deleted or never written messages hold this offset.
inline constexpr uint32_t kNoHeader = 0xFFFFFFFF;

// The lastread file (.jlr): one 16-byte record per user.
inline constexpr size_t kLastreadRecordSize = 16;
namespace lastread_record {
inline constexpr size_t kUserCrc = 0;
inline constexpr size_t kUserId = 4;
inline constexpr size_t kLastRead = 8;
inline constexpr size_t kHighRead = 12;
}  // namespace lastread_record

}  // namespace jam

#endif

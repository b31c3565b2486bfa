/*
 * Translates between the byte layouts of the binary configuration files and the structs that hold
 * them in memory. Each reader first copies its input into a buffer of the full record size, so the
 * field reads that follow stay in bounds however short the input is. Each writer starts from a
 * zeroed buffer and puts the fields at the same offsets, which leaves zeros after short texts.
 * Both sides name the offsets in config_format, so a moved field must change there and nowhere
 * else.
 */
#include "formats/config_files.h"

#include <algorithm>

#include "platform/byte_fields.h"

using namespace config_format;
using platform::get_text;
using platform::get_u16;
using platform::put_text;
using platform::put_u16;

namespace {

// The record's bytes, zero-filled to `size` when the input is short.
std::string padded(std::string_view bytes, size_t size) {
    // Bytes beyond `size` are dropped, so longer input is accepted too. The min keeps copy_n from
    // reading past a short view.
    std::string record(size, '\0');
    std::copy_n(bytes.begin(), std::min(bytes.size(), size), record.begin());
    return record;
}

// The pointer is good only while the string lives and keeps its size; the caller keeps `offset`
// inside the record.
const unsigned char* at(const std::string& record, size_t offset) {
    return reinterpret_cast<const unsigned char*>(record.data()) + offset;
}

unsigned char* at(std::string& record, size_t offset) {
    return reinterpret_cast<unsigned char*>(record.data()) + offset;
}

}  // namespace

ConfigRecord decode_config_record(std::string_view bytes) {
    // From here on `r` has all 2057 bytes. A missing field therefore reads as zero or empty and
    // replaces the struct's default: empty input gives version 0, not kFormatVersion.
    const std::string r = padded(bytes, kRecordSize);
    ConfigRecord c;
    c.version = platform::get_u32(at(r, kVersion));
    c.scan_mask = get_text(at(r, kScanMask), kText);
    c.log_file = get_text(at(r, kLogFile), kText);
    c.main_address = get_text(at(r, kMainAddress), kText);
    c.reserved_text = get_text(at(r, kReservedText), kText);
    c.attach_dir = get_text(at(r, kAttachDir), kText);
    c.kill_sent_created = *at(r, kKillSentCreated);
    c.add_intl_on_pack = *at(r, kAddIntlOnPack);
    c.macro_n_text = get_text(at(r, kMacroNText), kText);
    c.uue_threshold = get_u16(at(r, kUueThreshold));
    c.use_lastread = *at(r, kUseLastread);
    c.extra_flags = get_text(at(r, kExtraFlags), kText);
    c.removed_message_mode = get_u16(at(r, kRemovedMessageMode));
    c.log_mask = get_u16(at(r, kLogMask));
    c.packet_dir = get_text(at(r, kPacketDir), kText);
    c.pack_clear_attrs = get_u16(at(r, kPackClearAttrs));
    c.pack_set_attrs = get_u16(at(r, kPackSetAttrs));
    // The tail needs 2057 + 10 = 2067 bytes and the right tag. Otherwise its fields are not
    // touched and keep the defaults of ConfigRecord.
    if (bytes.size() >= kRecordSize + kTailSize &&
        bytes.substr(kRecordSize, kTailTagSize) == std::string_view(kTailTag, kTailTagSize)) {
        const std::string tail(bytes.substr(kRecordSize, kTailSize));
        c.busy_wait_minutes = get_u16(at(tail, kTailBusyWaitMinutes));
        // The longer tail is read only when complete, from 2057 + 269 = 2326 bytes on. Anything
        // between 2067 and 2325 bytes leaves all three journal settings at their defaults.
        if (bytes.size() >= kRecordSize + kJournalTailSize) {
            // Cut from the tag again, since the journal offsets count from the start of the tail.
            const std::string more(bytes.substr(kRecordSize, kJournalTailSize));
            c.journal = get_text(at(more, kTailJournal), kText);
            c.journal_days = get_u16(at(more, kTailJournalDays));
            c.dupe_history_days = get_u16(at(more, kTailDupeHistoryDays));
        }
    }
    return c;
}

std::string encode_config_file(const ConfigRecord& c) {
    std::string file(kFileSize, '\0');
    std::copy_n(kSignature, kSignatureSize, file.begin());  // seven letters and the NUL
    // Built apart from the signature because the field offsets count from the record's start, 8
    // bytes into the file.
    std::string r(kRecordSize, '\0');
    platform::put_u32(at(r, kVersion), c.version);
    put_text(at(r, kScanMask), kText, c.scan_mask);
    put_text(at(r, kLogFile), kText, c.log_file);
    put_text(at(r, kMainAddress), kText, c.main_address);
    put_text(at(r, kReservedText), kText, c.reserved_text);
    put_text(at(r, kAttachDir), kText, c.attach_dir);
    *at(r, kKillSentCreated) = c.kill_sent_created;
    *at(r, kAddIntlOnPack) = c.add_intl_on_pack;
    put_text(at(r, kMacroNText), kText, c.macro_n_text);
    put_u16(at(r, kUueThreshold), c.uue_threshold);
    *at(r, kUseLastread) = c.use_lastread;
    put_text(at(r, kExtraFlags), kText, c.extra_flags);
    put_u16(at(r, kRemovedMessageMode), c.removed_message_mode);
    put_u16(at(r, kLogMask), c.log_mask);
    put_text(at(r, kPacketDir), kText, c.packet_dir);
    put_u16(at(r, kPackClearAttrs), c.pack_clear_attrs);
    put_u16(at(r, kPackSetAttrs), c.pack_set_attrs);
    std::copy(r.begin(), r.end(), file.begin() + kSignatureSize);
    // A node without a journal keeps the shorter tail it always had.
    const bool journal_set =
        !c.journal.empty() || c.journal_days != kDefaultJournalDays || c.dupe_history_days != 0;
    // With all three settings at their defaults the 10-byte tail loses nothing: the reader fills
    // in the same values. One that differs brings the 269-byte tail with all three.
    std::string tail(journal_set ? kJournalTailSize : kTailSize, '\0');
    std::copy_n(kTailTag, kTailTagSize, tail.begin());
    put_u16(at(tail, kTailBusyWaitMinutes), c.busy_wait_minutes);
    if (journal_set) {
        put_text(at(tail, kTailJournal), kText, c.journal);
        put_u16(at(tail, kTailJournalDays), c.journal_days);
        put_u16(at(tail, kTailDupeHistoryDays), c.dupe_history_days);
    }
    return file + tail;
}

AkaEntry decode_aka(std::string_view bytes) {
    const std::string r = padded(bytes, kAkaSize);
    // Three text fields in a row, at 0, 255 and 510.
    return AkaEntry{get_text(at(r, 0), kText), get_text(at(r, kText), kText),
                    get_text(at(r, 2 * kText), kText)};
}

std::string encode_aka(const AkaEntry& e) {
    std::string r(kAkaSize, '\0');
    put_text(at(r, 0), kText, e.zone_text);
    put_text(at(r, kText), kText, e.net_text);
    put_text(at(r, 2 * kText), kText, e.address_text);
    return r;
}

MaskEntry decode_mask(std::string_view bytes) {
    const std::string r = padded(bytes, kMaskSize);
    return MaskEntry{get_text(at(r, 0), kText)};
}

std::string encode_mask(const MaskEntry& e) {
    std::string r(kMaskSize, '\0');
    put_text(at(r, 0), kText, e.script_file);
    return r;
}

DomainEntry decode_domain(std::string_view bytes) {
    const std::string r = padded(bytes, kDomainSize);
    DomainEntry d;
    d.domain_name = get_text(at(r, kDomainName), kText);
    d.outbound_dir = get_text(at(r, kOutboundDir), kText);
    d.is_default = *at(r, kIsDefault);
    d.own_zone_plain = *at(r, kOwnZonePlain);
    d.own_zone = get_u16(at(r, kOwnZone));
    d.zone_list = get_text(at(r, kZoneList), kText);
    return d;
}

std::string encode_domain(const DomainEntry& d) {
    std::string r(kDomainSize, '\0');
    put_text(at(r, kDomainName), kText, d.domain_name);
    put_text(at(r, kOutboundDir), kText, d.outbound_dir);
    *at(r, kIsDefault) = d.is_default;
    *at(r, kOwnZonePlain) = d.own_zone_plain;
    put_u16(at(r, kOwnZone), d.own_zone);
    put_text(at(r, kZoneList), kText, d.zone_list);
    return r;
}

uint16_t attributes_from_compact_mask(uint16_t mask) {
    // The low ten bits stay and the upper six move up by one, so bit 10 of the result is always
    // clear. For example 0x4001 gives 0x0001 + 0x8000 = 0x8001. Doubling 0x8000 gives 0x10000,
    // which the cast drops.
    return static_cast<uint16_t>((mask & 0x03FF) + 2 * (mask & 0xFC00));
}

bool has_config_signature(std::string_view file_bytes) {
    using namespace config_format;
    // substr shortens itself on a short file, and the comparison then fails on length. The NUL is
    // part of the eight bytes compared.
    const std::string_view signature = file_bytes.substr(0, kSignatureSize);
    return signature == std::string_view(kSignature, kSignatureSize);
}

ConfigRecord decode_config_file(std::string_view file_bytes) {
    using namespace config_format;
    // The signature is skipped, not checked; that is left to has_config_signature(). The size test
    // comes first because substr throws when its start lies past the end. A file of eight bytes or
    // fewer decodes as an empty record.
    return decode_config_record(file_bytes.size() > kSignatureSize
                                    ? file_bytes.substr(kSignatureSize)
                                    : std::string_view());
}

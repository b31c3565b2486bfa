// The four binary configuration files of the tracker (vorelin.cfg, .aka,
// .msk, .dmn): their sizes and offsets, the records as held in memory, and a
// reader and a writer for each, so that the setup tool and the tests write
// exactly what the tracker reads.
#ifndef VORELIN_FORMATS_CONFIG_FILES_H
#define VORELIN_FORMATS_CONFIG_FILES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The names of the four files in the tracker's working directory.
inline constexpr char kConfigFile[] = "vorelin.cfg";
inline constexpr char kAkaFile[] = "vorelin.aka";
inline constexpr char kScriptListFile[] = "vorelin.msk";
inline constexpr char kDomainFile[] = "vorelin.dmn";

namespace config_format {

inline constexpr size_t kText = 255;  // one fixed text field
inline constexpr char kSignature[] = "VORELIN";
inline constexpr size_t kSignatureSize = 8;
inline constexpr size_t kRecordSize = 2057;
inline constexpr size_t kFileSize = kSignatureSize + kRecordSize;

// ConfigRecord offsets.
inline constexpr size_t kVersion = 0;
inline constexpr size_t kScanMask = 4;
inline constexpr size_t kLogFile = 259;
inline constexpr size_t kMainAddress = 514;
inline constexpr size_t kReservedText = 769;
inline constexpr size_t kAttachDir = 1024;
inline constexpr size_t kKillSentCreated = 1279;
inline constexpr size_t kAddIntlOnPack = 1280;
inline constexpr size_t kMacroNText = 1281;
inline constexpr size_t kUueThreshold = 1536;
inline constexpr size_t kUseLastread = 1538;
inline constexpr size_t kExtraFlags = 1539;
inline constexpr size_t kRemovedMessageMode = 1794;
inline constexpr size_t kLogMask = 1796;
inline constexpr size_t kPacketDir = 1798;
inline constexpr size_t kPackClearAttrs = 2053;
inline constexpr size_t kPackSetAttrs = 2055;

inline constexpr size_t kAkaSize = 765;     // zone_text, net_text, address_text
inline constexpr size_t kMaskSize = 255;    // script_file
inline constexpr size_t kDomainSize = 769;  // see DomainEntry
inline constexpr size_t kDomainName = 0;
inline constexpr size_t kOutboundDir = 255;
inline constexpr size_t kIsDefault = 510;
inline constexpr size_t kOwnZonePlain = 511;
inline constexpr size_t kOwnZone = 512;
inline constexpr size_t kZoneList = 514;

inline constexpr uint32_t kFormatVersion = 1;

// Settings of this system that the record has no field for follow it in
// vorelin.cfg as a tail: a tag, then the fields. The record itself keeps its
// layout, and a file without the tail (or with other bytes there) leaves
// every such setting at its default.
inline constexpr char kTailTag[] = "VORTAIL";  // seven letters and the NUL
inline constexpr size_t kTailTagSize = 8;
inline constexpr size_t kTailBusyWaitMinutes = 8;  // u16, within the tail
inline constexpr size_t kTailSize = 10;
// The journal's settings came later and follow in the same tail; a tail of
// kTailSize bytes leaves them at their defaults.
inline constexpr size_t kTailJournal = 10;                            // text of kText bytes
inline constexpr size_t kTailJournalDays = kTailJournal + kText;      // u16
inline constexpr size_t kTailDupeHistoryDays = kTailJournalDays + 2;  // u16
inline constexpr size_t kJournalTailSize = kTailDupeHistoryDays + 2;
inline constexpr size_t kFileWithTailSize = kFileSize + kJournalTailSize;

// How long PACK, PACKPKT, ATTACH and FREQ wait in busy-flag mode for a
// system the mailer holds: longer than a mailer session usually lasts.
inline constexpr uint16_t kDefaultBusyWaitMinutes = 10;
// How long the journal keeps what it remembers.
inline constexpr uint16_t kDefaultJournalDays = 90;

}  // namespace config_format

struct ConfigRecord {
    uint32_t version = config_format::kFormatVersion;
    std::string scan_mask;
    std::string log_file;
    std::string main_address;
    std::string reserved_text;
    std::string attach_dir;
    uint8_t kill_sent_created = 0;
    uint8_t add_intl_on_pack = 0;
    std::string macro_n_text;
    uint16_t uue_threshold = 0;
    uint8_t use_lastread = 0;
    std::string extra_flags;
    uint16_t removed_message_mode = 0;
    uint16_t log_mask = 0;
    std::string packet_dir;
    uint16_t pack_clear_attrs = 0;
    uint16_t pack_set_attrs = 0;
    // From the tail after the record.
    uint16_t busy_wait_minutes = config_format::kDefaultBusyWaitMinutes;
    std::string journal;  // empty: no journal
    uint16_t journal_days = config_format::kDefaultJournalDays;
    uint16_t dupe_history_days = 0;  // 0: duplicates within the run only
};

struct AkaEntry {
    std::string zone_text;
    std::string net_text;
    std::string address_text;
};

struct MaskEntry {
    std::string script_file;
};

struct DomainEntry {
    std::string domain_name;
    std::string outbound_dir;
    uint8_t is_default = 0;
    uint8_t own_zone_plain = 0;
    uint16_t own_zone = 0;
    std::string zone_list;
};

// Readers take the record's bytes; a short input reads as if zero-filled.
// The ConfigRecord reader also reads the tail when the bytes go on after
// the record.
ConfigRecord decode_config_record(std::string_view bytes);
AkaEntry decode_aka(std::string_view bytes);
MaskEntry decode_mask(std::string_view bytes);
DomainEntry decode_domain(std::string_view bytes);

// vorelin.cfg begins with the signature, compared as a NUL-terminated text.
bool has_config_signature(std::string_view file_bytes);

// The record and its tail from the bytes of a whole vorelin.cfg.
ConfigRecord decode_config_file(std::string_view file_bytes);

// Writers give the record's bytes; texts are cut to their fields.
std::string encode_config_file(const ConfigRecord& record);  // signature + record + tail
std::string encode_aka(const AkaEntry& entry);
std::string encode_mask(const MaskEntry& entry);
std::string encode_domain(const DomainEntry& entry);

// The attribute word that a compact attribute mask stands for.
uint16_t attributes_from_compact_mask(uint16_t mask);

#endif

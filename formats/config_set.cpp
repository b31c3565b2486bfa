/*
 * Turns a ConfigSet into the bytes of its four files and reads the three lists back, as fixed-size
 * records laid end to end without a count or header.
 */
#include "formats/config_set.h"

#include "formats/config_files.h"

namespace {

template <typename Entry, typename Encode>
std::string encode_list(const std::vector<Entry>& list, Encode encode) {
    std::string bytes;
    for (const Entry& entry : list)
        bytes += encode(entry);
    return bytes;
}

// Records of `size` bytes; one counts once its first `needed` bytes are there.
template <typename Entry, typename Decode>
std::vector<Entry> decode_list(std::string_view bytes, size_t size, size_t needed, Decode decode) {
    std::vector<Entry> list;
    // With `needed` below `size` a cut last record still counts, and substr hands over just what
    // is there. An incomplete rest is dropped silently.
    for (size_t at = 0; at + needed <= bytes.size(); at += size)
        list.push_back(decode(bytes.substr(at, size)));
    return list;
}

}  // namespace

std::vector<FileImage> encode_config_set(const ConfigSet& set) {
    return {
        {kConfigFile, encode_config_file(set.record)},
        {kAkaFile, encode_list(set.akas, encode_aka)},
        {kScriptListFile, encode_list(set.scripts, encode_mask)},
        {kDomainFile, encode_list(set.domains, encode_domain)},
    };
}

std::vector<AkaEntry> decode_aka_list(std::string_view bytes) {
    // 1020 bytes give two entries, the second with only its zone text; 1019 bytes give one.
    return decode_list<AkaEntry>(bytes, config_format::kAkaSize, config_format::kText, decode_aka);
}

std::vector<MaskEntry> decode_mask_list(std::string_view bytes) {
    // Here `needed` is the whole record, so a cut one is left out.
    return decode_list<MaskEntry>(bytes, config_format::kMaskSize, config_format::kMaskSize,
                                  decode_mask);
}

std::vector<DomainEntry> decode_domain_list(std::string_view bytes) {
    return decode_list<DomainEntry>(bytes, config_format::kDomainSize, config_format::kDomainSize,
                                    decode_domain);
}

/*
 * Turns the bytes of the binary configuration files into Report trees. view_config_file picks the
 * layout by kind: the main file is a single record that config_report shows field by field, while
 * the other three are rows of fixed-size records that list_report cuts up and passes to a function
 * for one record. view_config_directory runs this over a whole directory. Problems go into the
 * caller's damage list and do not stop the report, so a damaged file is still shown.
 */
#include "viewer/config_view.h"

#include "common/ascii.h"
#include "formats/config_files.h"
#include "formats/log_levels.h"
#include "platform/path.h"
#include "viewer/field_text.h"
#include "viewer/viewed_file.h"

namespace {

// The words come in the order of kLevelCharacters, not of the bits. A set bit that no character
// stands for adds no word and can be seen only in the hexadecimal log_mask.
Report log_levels_report(uint16_t mask) {
    Report levels = Report::words();
    for (const char* c = log_levels::kLevelCharacters; *c != '\0'; ++c) {
        if (mask & log_levels::level_bit(*c))
            levels.push(Report::text(std::string(1, *c)));
    }
    return levels;
}

// Adds two fields, the raw number and its meaning: "pack_set_attrs" is followed by
// "pack_set_attrs_names".
void add_compact_mask(Report& r, std::string_view name, uint16_t mask) {
    r.add(name, hex_text(mask, 4));
    r.add(std::string(name) + "_names", attribute_names(attributes_from_compact_mask(mask)));
}

Report config_report(std::string_view bytes, Damage& damage) {
    using namespace config_format;
    Report r = Report::object();
    r.add("file", kConfigFile);
    if (!has_config_signature(bytes))
        damage.push_back(std::string(kConfigFile) + ": no VORELIN signature");
    // The tail after the record is ours; a file without it is whole too.
    if (bytes.size() != kFileSize && bytes.size() != kFileSize + kTailSize &&
        bytes.size() != kFileWithTailSize) {
        // Three sizes pass the test, but the message names just one of them, the record with its
        // tail.
        damage.push_back(std::string(kConfigFile) + ": " + std::to_string(bytes.size()) +
                         " bytes, not " + std::to_string(kFileSize + kTailSize));
    }
    const ConfigRecord c = decode_config_file(bytes);
    // A different version is reported, yet the fields below are still shown as decoded by the
    // layout known here.
    if (c.version != kFormatVersion) {
        damage.push_back(std::string(kConfigFile) + ": format version " +
                         std::to_string(c.version) + ", the tracker reads " +
                         std::to_string(kFormatVersion));
    }
    r.add_number("version", c.version);
    r.add("scan_mask", c.scan_mask);
    r.add("log_file", c.log_file);
    r.add("main_address", c.main_address);
    r.add("reserved_text", c.reserved_text);
    r.add("attach_dir", c.attach_dir);
    r.add_number("kill_sent_created", c.kill_sent_created);
    r.add_number("add_intl_on_pack", c.add_intl_on_pack);
    r.add("macro_n_text", c.macro_n_text);
    r.add_number("uue_threshold", c.uue_threshold);
    r.add_number("use_lastread", c.use_lastread);
    r.add("extra_flags", c.extra_flags);
    r.add_number("removed_message_mode", c.removed_message_mode);
    r.add("log_mask", hex_text(c.log_mask, 4));
    r.add("log_levels", log_levels_report(c.log_mask));
    r.add("packet_dir", c.packet_dir);
    add_compact_mask(r, "pack_clear_attrs", c.pack_clear_attrs);
    add_compact_mask(r, "pack_set_attrs", c.pack_set_attrs);
    r.add_number("busy_wait_minutes", c.busy_wait_minutes);
    return r;
}

// Records of `size` bytes, each shown by `show`.
template <typename Show>
Report list_report(const char* file, std::string_view bytes, size_t size, Damage& damage,
                   Show show) {
    // `size` must not be 0, as it divides the length and moves the loop on. With records of 10
    // bytes, a file of 25 gives 2 records and a damage line about 5 bytes. An empty file is a list
    // of 0 records and no damage.
    Report r = Report::object();
    r.add("file", file);
    Report records = Report::list();
    for (size_t at = 0; at + size <= bytes.size(); at += size)
        records.push(show(bytes.substr(at, size)));
    if (bytes.size() % size != 0) {
        damage.push_back(std::string(file) + ": " + std::to_string(bytes.size() % size) +
                         " bytes after the last whole record");
    }
    // The count has to be read before the next line moves the records away.
    r.add_number("record_count", static_cast<int64_t>(records.items().size()));
    r.add("records", std::move(records));
    return r;
}

Report aka_record(std::string_view bytes) {
    const AkaEntry a = decode_aka(bytes);
    Report r = Report::object();
    r.add("zone_text", a.zone_text);
    r.add("net_text", a.net_text);
    r.add("address_text", a.address_text);
    return r;
}

Report mask_record(std::string_view bytes) {
    Report r = Report::object();
    r.add("script_file", decode_mask(bytes).script_file);
    return r;
}

Report domain_record(std::string_view bytes) {
    const DomainEntry d = decode_domain(bytes);
    Report r = Report::object();
    r.add("domain_name", d.domain_name);
    r.add("outbound_dir", d.outbound_dir);
    // Any value but 0 shows as true, so an odd byte in the file cannot be told from a 1 in the
    // report.
    r.add_truth("is_default", d.is_default != 0);
    r.add_truth("own_zone_plain", d.own_zone_plain != 0);
    r.add_number("own_zone", d.own_zone);
    r.add("zone_list", d.zone_list);
    return r;
}

}  // namespace

ConfigFileKind config_file_kind(std::string_view path) {
    // Upper case on both sides makes "vorelin.cfg" and "VORELIN.CFG" the same. The name before the
    // extension plays no part, so the caller decides whether the file is one of the suite's.
    const std::string extension = ascii_upper(platform::split_path(path).extension);
    if (extension == ".CFG")
        return ConfigFileKind::config;
    if (extension == ".AKA")
        return ConfigFileKind::aka;
    if (extension == ".MSK")
        return ConfigFileKind::script_list;
    if (extension == ".DMN")
        return ConfigFileKind::domains;
    return ConfigFileKind::none;
}

Report view_config_file(ConfigFileKind kind, std::string_view bytes, Damage& damage) {
    using namespace config_format;
    switch (kind) {
        case ConfigFileKind::aka:
            return list_report(kAkaFile, bytes, kAkaSize, damage, aka_record);
        case ConfigFileKind::script_list:
            return list_report(kScriptListFile, bytes, kMaskSize, damage, mask_record);
        case ConfigFileKind::domains:
            return list_report(kDomainFile, bytes, kDomainSize, damage, domain_record);
        // Both leave the switch and are read as the main file, so a caller with a file of kind
        // `none` gets it decoded as vorelin.cfg, with damage lines where it does not fit. A kind
        // added to the enum without a case of its own would end there too.
        case ConfigFileKind::config:
        case ConfigFileKind::none:
            break;
    }
    return config_report(bytes, damage);
}

Report view_config_directory(platform::FileSystem& fs, const std::string& directory,
                             Damage& damage) {
    Report r = Report::object();
    r.add("kind", "configuration");
    Report files = Report::list();
    Report absent = Report::words();
    // This order is also the order of the files in the report.
    for (const char* name : {kConfigFile, kAkaFile, kScriptListFile, kDomainFile}) {
        const std::string path = platform::join_path(directory, name);
        const ViewedFile file = read_viewed_file(fs, path);
        if (file.bytes) {
            files.push(view_config_file(config_file_kind(name), *file.bytes, damage));
            continue;
        }
        // The tracker runs without AKAs and without scripts, never without
        // vorelin.cfg or vorelin.dmn.
        const bool needed = name == kConfigFile || name == kDomainFile;
        // Tells a file that is not there from one that is there but could not be read: an optional
        // file is listed as absent in the first case and is damage in the second.
        const auto info = fs.stat(path);
        if (needed || info)
            damage.push_back(path + ": " + file.problem);
        else
            absent.push(Report::text(name));
    }
    r.add("files", std::move(files));
    r.add("absent", std::move(absent));
    return r;
}

/*
 * Reads the main file first and the three lists only once it has passed its checks. The signature
 * is tested on the raw bytes before decoding, the version on the decoded record. A wrong version
 * thus returns an error with set.record already filled, so callers must look at `error` before
 * using the set.
 */
#include "setup/installed_config.h"

#include "formats/config_files.h"

namespace {

// An unreadable file and an empty one give the same result here.
std::string list_file(platform::FileSystem& fs, const char* name) {
    return platform::read_whole_file(fs, name).value_or("");
}

}  // namespace

InstalledConfig read_installed_config(platform::FileSystem& fs) {
    InstalledConfig installed;
    const auto cfg = platform::read_whole_file(fs, kConfigFile);
    if (!cfg) {
        installed.error = std::string("cannot read ") + kConfigFile;
        return installed;
    }
    if (!has_config_signature(*cfg)) {
        installed.error = std::string(kConfigFile) + " is not a Vorelin configuration file";
        return installed;
    }
    ConfigSet& set = installed.set;
    set.record = decode_config_file(*cfg);
    if (set.record.version != config_format::kFormatVersion) {
        installed.error = std::string(kConfigFile) + " has format version " +
                          std::to_string(set.record.version) + "; vorelincfg knows version " +
                          std::to_string(config_format::kFormatVersion);
        return installed;
    }
    set.akas = decode_aka_list(list_file(fs, kAkaFile));
    set.scripts = decode_mask_list(list_file(fs, kScriptListFile));
    set.domains = decode_domain_list(list_file(fs, kDomainFile));
    return installed;
}

/*
 * Reads the configuration files of the current directory into one ConfigSet, or stops with an
 * error text. The main file is checked first, signature and then version, and the lists are
 * decoded only once both have passed.
 */
#include "setup/installed_config.h"

#include <cstring>

#include "formats/config_files.h"

namespace {

// The signature is compared as a NUL-terminated text, as the tracker does.
bool is_signed(const std::string& bytes) {
    const size_t size = config_format::kSignatureSize;
    // memchr makes sure that a NUL lies within the signature field, so strcmp cannot run on into
    // the record behind it. The size test comes first because memchr may read the full field.
    return bytes.size() >= size && std::memchr(bytes.data(), '\0', size) != nullptr &&
           std::strcmp(bytes.c_str(), config_format::kSignature) == 0;
}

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
    if (!is_signed(*cfg)) {
        installed.error = std::string(kConfigFile) + " is not a Vorelin configuration file";
        return installed;
    }
    ConfigSet& set = installed.set;
    // substr would throw if the file were shorter than the signature; is_signed has ruled that
    // out.
    set.record = decode_config_record(std::string_view(*cfg).substr(config_format::kSignatureSize));
    if (set.record.version != config_format::kFormatVersion) {
        // The record is already filled in here, so a caller must look at error before using set.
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

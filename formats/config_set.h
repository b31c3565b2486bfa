// The whole binary configuration as one value: the ConfigRecord and the
// AKA, script and domain lists, with the bytes of the four files it stands
// for, read the way the tracker reads them; every program uses this one.
#ifndef VORELIN_FORMATS_CONFIG_SET_H
#define VORELIN_FORMATS_CONFIG_SET_H

#include <string>
#include <string_view>
#include <vector>

#include "formats/config_files.h"

struct ConfigSet {
    ConfigRecord record;
    std::vector<AkaEntry> akas;
    std::vector<MaskEntry> scripts;
    std::vector<DomainEntry> domains;
};

// One file of the set: its bare name in the node directory and its bytes.
struct FileImage {
    std::string name;
    std::string bytes;
};

// vorelin.cfg, vorelin.aka, vorelin.msk and vorelin.dmn, in this order.
std::vector<FileImage> encode_config_set(const ConfigSet& set);

// The lists as the tracker loads them: whole records in file order; an AKA
// record counts as soon as its zone text is complete.
std::vector<AkaEntry> decode_aka_list(std::string_view bytes);
std::vector<MaskEntry> decode_mask_list(std::string_view bytes);
std::vector<DomainEntry> decode_domain_list(std::string_view bytes);

#endif

// Feeds vorelin.conf: the input is parsed; a text without faults is encoded
// into the binary files, and what `vorelincfg --dump` prints of them must
// read back into the same files.
#include "fuzz/fuzz_node.h"
#include "setup/conf_parser.h"
#include "setup/conf_writer.h"
#include "formats/config_set.h"

namespace {

// The set as the tracker would load it from its files.
ConfigSet as_loaded(const ConfigSet& set) {
    const std::vector<FileImage> images = encode_config_set(set);
    ConfigSet loaded;
    loaded.record = decode_config_record(
        std::string_view(images[0].bytes).substr(config_format::kSignatureSize));
    loaded.akas = decode_aka_list(images[1].bytes);
    loaded.scripts = decode_mask_list(images[2].bytes);
    loaded.domains = decode_domain_list(images[3].bytes);
    return loaded;
}

std::string joined(const std::vector<FileImage>& images) {
    std::string all;
    for (const FileImage& image : images)
        all += image.bytes + "\n";
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzzing::input_text(data, size);
    const ConfParse parsed = parse_conf("vorelin.conf", text);
    if (!parsed.errors.empty())
        return 0;
    const ConfigSet loaded = as_loaded(parsed.set);
    const std::string dump = format_conf(loaded);
    const ConfParse again = parse_conf("dump", dump);
    if (!again.errors.empty() ||
        joined(encode_config_set(again.set)) != joined(encode_config_set(loaded)))
        __builtin_trap();
    return 0;
}

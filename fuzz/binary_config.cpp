// Feeds the binary configuration: the input holds vorelin.cfg, .aka, .msk,
// .dmn and .ndx one after the other, separated by "#NEXT#" (a file left out
// is missing); the tracker loads them and scans the example node's mail.
#include "fuzz/fuzz_node.h"
#include "tracker/run/vorelinn.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzing::MemoryFileSystem node = [] {
        fuzzing::MemoryFileSystem fs = fuzzing::example_node();
        for (const char* name : fuzzing::kConfigurationFiles)
            fs.remove(name);
        return fs;
    }();
    fuzzing::Surroundings run(node);
    const std::string input = fuzzing::input_text(data, size);
    const auto files = fuzzing::split_files(input);
    for (size_t i = 0; i < files.size() && i < std::size(fuzzing::kConfigurationFiles); ++i)
        run.fs.add_file(fuzzing::kConfigurationFiles[i], std::string(files[i]));
    run_vorelinn(run.env(), {});
    return 0;
}

// Feeds a nodelist: the input is the example node's weekly list, compiled
// by KOBLEX with the node's control file.
#include "fuzz/fuzz_node.h"
#include "indextools/compiler/koblex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzing::MemoryFileSystem node = fuzzing::example_node();
    fuzzing::Surroundings run(node);
    run.fs.add_file("nodelist/NODELIST.348", fuzzing::input_text(data, size));
    run_koblex(run.env(), {});
    return 0;
}

// Feeds a received packet: the input is inbound/in.pkt, unpacked with /U
// into the example node's netmail folder, whose scripts then run over what
// came out of it.
#include "fuzz/fuzz_node.h"
#include "tracker/run/vorelinn.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzing::MemoryFileSystem node = [] {
        fuzzing::MemoryFileSystem fs = fuzzing::example_node();
        const auto messages = fs.list_directory("netmail");
        for (const std::string& name : messages.value())
            fs.remove("netmail/" + name);
        fs.add_directory("inbound");
        return fs;
    }();
    fuzzing::Surroundings run(node);
    run.fs.add_file("inbound/in.pkt", fuzzing::input_text(data, size));
    if (run_vorelinn(run.env(), {"/U", "inbound", "netmail"}) != 0)
        __builtin_trap();
    return 0;
}

// Feeds a stored message: the input is netmail/1.msg of the example node,
// and one tracker run takes it through the every-command script.
#include "fuzz/fuzz_node.h"
#include "tracker/run/vorelinn.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzing::MemoryFileSystem node = [] {
        fuzzing::MemoryFileSystem fs = fuzzing::example_node({fuzzing::kEveryCommandScript});
        const auto messages = fs.list_directory("netmail");
        for (const std::string& name : messages.value())
            fs.remove("netmail/" + name);
        return fs;
    }();
    fuzzing::Surroundings run(node);
    run.fs.add_file("netmail/1.msg", fuzzing::input_text(data, size));
    // Whatever the message holds, the run ends normally.
    if (run_vorelinn(run.env(), {}) != 0)
        __builtin_trap();
    return 0;
}

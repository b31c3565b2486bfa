// Feeds a script: the input is the one script of the run, read line by line
// with its labels, modifiers and line macros over the example node's
// messages.
#include "fuzz/fuzz_node.h"
#include "tracker/run/vorelinn.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzing::MemoryFileSystem node = fuzzing::example_node({"scripts/fuzz.scr"});
    fuzzing::Surroundings run(node);
    run.fs.add_file("scripts/fuzz.scr", fuzzing::input_text(data, size));
    // A script may end the run early (an unreadable template is no crash);
    // only a crash or a hang is a finding.
    run_vorelinn(run.env(), {});
    return 0;
}

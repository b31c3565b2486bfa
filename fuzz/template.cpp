// Feeds a template: the input is expanded for the example node's first
// message, as the text of a message and as a file.
#include "fuzz/fuzz_node.h"
#include "tracker/analysis/message_reader.h"
#include "tracker/compose/template_expander.h"
#include "tracker/state/tracker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input only; later inputs copy it, so nothing one run writes reaches the
    // next.
    static const fuzzing::MemoryFileSystem node = fuzzing::example_node();
    fuzzing::Surroundings run(node);
    run.fs.add_file("templates/fuzz.tpl", fuzzing::input_text(data, size));
    Tracker tracker(run.env());
    tracker.config.record.log_file = "vorelin.log";
    tracker.config.record.log_mask = 0xFFFF;
    tracker.config.record.macro_n_text = "the Vorelin demo node";
    tracker.message_path = "netmail/1.msg";
    MessageState message;
    // Starts empty for each input, so no MSGID is remembered from an earlier one.
    SeenMsgids seen;
    // The message is the node's own and not the input, so a failure here is a fault of the target.
    if (!analyse_message(tracker.env.fs, tracker.log, tracker.config, tracker.message_path, seen,
                         message))
        __builtin_trap();
    for (const TemplateTarget target : {TemplateTarget::message_text, TemplateTarget::file}) {
        std::string output;
        // Any result but `expanded` counts as a finding: whatever bytes the template holds, it
        // must expand for both targets.
        if (expand_template(tracker.env.fs, tracker.log, tracker.config.record, tracker.env.clock,
                            message, "templates/fuzz.tpl", target,
                            output) != TemplateResult::expanded)
            __builtin_trap();
    }
    // Closed only after the loop, as both expansions use the same message.
    close_message(message);
    return 0;
}

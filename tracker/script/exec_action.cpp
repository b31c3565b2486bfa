// Handing work to other programs. The program is started as the file it
// names, never through a shell and never looked up along PATH. The script's
// own argument text is split into arguments before the macros inside each
// are expanded, so message text fills one argument and never adds another.
#include "tracker/script/exec_action.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/process.h"

namespace {

// The exit code is not looked at: only whether the program ran. The log
// shows the command line as the script wrote it, macros expanded; what the
// program gets is the argument vector split before the expansion.
Outcome exec(ScriptContext& ctx) {
    const std::string raw_program = ctx.next_raw_argument();
    const std::optional<std::string> program = ctx.checked_path(raw_program);
    if (!program)
        return Outcome::failed;
    const std::string raw_arguments = ctx.next_raw_argument();
    const std::string command_line = *program + " " + ctx.expand_field(raw_arguments).text;
    std::vector<std::string> arguments;
    for (const std::string& raw : platform::split_command_line(raw_program + " " + raw_arguments))
        arguments.push_back(ctx.expand_field(raw).text);
    const platform::ProgramRun run =
        ctx.tracker.env.starter.run_and_wait(*program, std::move(arguments));
    if (!run.started) {
        ctx.log('!',
                "Error Executing '" + command_line + "' error " + std::to_string(run.error_number));
        return Outcome::done;
    }
    // The program may have changed the message: later readers see the file
    // as it left it. It may have moved the log too.
    ctx.message.file.read_again();
    ctx.tracker.log.look_at_name_again();
    ctx.log('@', "Executed '" + command_line + "'");
    return Outcome::done;
}

}  // namespace

void register_exec_action(CommandHandlers& handlers) {
    handlers.add(Command::EXEC, exec);
}

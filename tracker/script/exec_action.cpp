// Handing work to other programs. The program is started as the file it
// names, never through a shell and never looked up along PATH, so nothing
// that macros put into the line can run a command of its own.
#include "tracker/script/exec_action.h"

#include <string>

namespace {

// The exit code is not looked at: only whether the program ran.
Outcome exec(ScriptContext& ctx) {
    const std::string program = ctx.next_word();
    const std::string command_line = program + " " + ctx.rest();
    const platform::ProgramRun run = ctx.tracker.env.starter.run_and_wait(program, command_line);
    if (!run.started) {
        ctx.log('!',
                "Error Executing '" + command_line + "' error " + std::to_string(run.error_number));
        return Outcome::done;
    }
    ctx.log('@', "Executed '" + command_line + "'");
    return Outcome::done;
}

}  // namespace

void register_exec_action(CommandHandlers& handlers) {
    handlers.add(Command::EXEC, exec);
}

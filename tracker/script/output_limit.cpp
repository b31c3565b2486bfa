/*
 * Sorts out the commands that count as output and caps how many of them one message may cause.
 */
#include "tracker/script/output_limit.h"

#include <string>

bool makes_output(Command command) {
    switch (command) {
        case Command::MOVE:
        case Command::COPY:
        case Command::MAKEMSG:
        case Command::FORWARD:
        case Command::BOUNCE:
        case Command::PACK:
        case Command::PACKPKT:
        case Command::MAKEPKT:
        case Command::WRITETOJAMECHO:
        case Command::EXEC:
            return true;
        default:
            return false;
    }
}

bool output_allowed(ScriptContext& ctx) {
    // The count is kept in the message and rises on permission, not success, so an action that
    // fails later still uses one up. With `outputs` at kOutputLimit - 1, this call passes and the
    // next is refused.
    if (ctx.message.outputs < kOutputLimit) {
        ++ctx.message.outputs;
        return true;
    }
    ctx.log('!', "Too many messages, packets, postings and programs (" +
                     std::to_string(kOutputLimit) + ") for this message; " + ctx.keyword +
                     " not done, script " + ctx.run.script_file + " ends");
    ctx.run.ended = true;
    return false;
}

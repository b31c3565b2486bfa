// Filing the message elsewhere, getting rid of it, and removing the files
// its subject names.
#include "tracker/script/message_file_actions.h"

#include <optional>
#include <string>

#include "tracker/compose/new_message.h"
#include "tracker/script/script_words.h"
#include "tracker/state/hand_over.h"
#include "tracker/state/message_copy.h"

namespace {

// Places a complete copy of the message as the next message of the
// directory named by the argument text. On any failure, nothing is placed
// and `failure` is logged.
std::optional<std::string> place_copy(ScriptContext& ctx, const char* failure) {
    NewMessage copy = open_new_message(ctx.tracker, ctx.rest());
    std::optional<std::string> path;
    if (copy.ok()) {
        if (std::optional<std::string> bytes = message_copy(ctx.message)) {
            copy.content = std::move(*bytes);
            path = copy.publish();
        }
    }
    if (!path) {
        ctx.log('!', failure);
        report_hand_over_failure(ctx.message);
    }
    return path;
}

void close_message_file(MessageState& message) {
    if (message.file)
        message.file->close();
    message.file.reset();
}

// The original goes only once its copy is complete on disk; a failed copy
// leaves it open and in place.
void move(ScriptContext& ctx) {
    if (ctx.message_gone())
        return;
    const std::optional<std::string> path = place_copy(ctx, "Can't move message");
    if (!path)
        return;
    close_message_file(ctx.message);
    ctx.log('#', "Moved to " + *path);
    if (!ctx.tracker.env.fs.remove(ctx.tracker.message_path))
        ctx.log('!', "Permision denied to delete message file");
    ctx.message.message_closed = true;
}

void copy(ScriptContext& ctx) {
    if (ctx.message_gone())
        return;
    if (const std::optional<std::string> path = place_copy(ctx, "Can't copy message"))
        ctx.log('#', "Copied to " + *path);
}

void delete_message(ScriptContext& ctx) {
    if (ctx.message_gone())
        return;
    close_message_file(ctx.message);
    if (!keep_after_failed_hand_over(ctx.tracker, ctx.message)) {
        if (ctx.tracker.env.fs.remove(ctx.tracker.message_path))
            ctx.log('#', "Erased");
        else
            ctx.log('!', "Can't erase message file");
    }
    ctx.message.message_closed = true;
}

// The names are taken as written: no attach directory, no wildcards. Only
// the header in memory is read, so this works after MOVE or DELETE too.
void delete_attach(ScriptContext& ctx) {
    for (const std::string& name : blank_separated_words(ctx.message.header.subject)) {
        if (ctx.tracker.env.fs.remove(name))
            ctx.log('#', "Erased " + name);
        else
            ctx.log('!', "Can't erase " + name);
    }
}

}  // namespace

void register_message_file_actions(CommandHandlers& handlers) {
    handlers.add(Command::MOVE, move);
    handlers.add(Command::COPY, copy);
    handlers.add(Command::DELETE, delete_message);
    handlers.add(Command::DELETEATTACH, delete_attach);
}

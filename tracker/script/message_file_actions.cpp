// Filing the message elsewhere, getting rid of it, and removing the files
// its subject names.
#include "tracker/script/message_file_actions.h"

#include <optional>
#include <string>

#include "platform/file_status.h"
#include "tracker/compose/new_message.h"
#include "tracker/script/hand_over.h"
#include "tracker/script/message_copy.h"
#include "tracker/script/script_words.h"
#include "tracker/state/attach_name.h"
#include "tracker/state/durable_batch.h"
#include "tracker/state/own_files.h"

namespace {

enum class Placing { copy, link_when_unchanged };

// Places a complete copy of the message as the next message of the
// directory named by the argument text. On any failure, nothing is placed
// and `failure` (or why the directory was refused) is logged. A message that
// is to go on unchanged may instead be given the new name by a link: no byte
// is copied, and removing the original afterwards frees nothing on the disk.
std::optional<std::string> place_copy(ScriptContext& ctx, ComposeMemory& memory,
                                      const char* failure, Placing placing) {
    const std::optional<std::string> directory = ctx.next_path_argument();
    if (!directory)
        return std::nullopt;
    std::optional<std::string> path;
    platform::FileStatus why;
    if (!ctx.message.file.all_bytes_after_header()) {
        ctx.log('!', kUnreadableMessage);
    } else {
        NewMessage copy =
            open_new_message(ctx.tracker.publishing(), ctx.tracker.config.record.use_lastread != 0,
                             memory, *directory);
        if (copy.ok() && placing == Placing::link_when_unchanged &&
            ctx.message.file.same_as_on_disk())
            path = copy.link_existing(ctx.tracker.message_path);
        if (copy.ok() && !path) {
            const MessageCopy copied = copy_message(ctx.message.file, copy.content, copy.drain());
            if (copied == MessageCopy::unreadable)
                ctx.log('!', kUnreadableMessage);
            if (copied == MessageCopy::copied)
                path = copy.publish();
            if (copied != MessageCopy::unreadable)
                why = copy.failure();
        } else if (!copy.ok()) {
            why = copy.failure();
        }
    }
    if (!path)
        ctx.log('!', platform::failure_line(failure, why));
    return path;
}

// The original goes only once its copy is complete on stable storage: it
// waits for the run's durable batch, which logs the move then. A failed copy
// leaves the message open and in place.
Outcome move(ScriptContext& ctx, ComposeMemory& memory) {
    if (ctx.message_gone())
        return Outcome::done;
    const std::optional<std::string> path =
        place_copy(ctx, memory, "Can't move message", Placing::link_when_unchanged);
    if (!path)
        return Outcome::failed;
    ctx.message.file.close();
    ctx.target.path = *path;
    remove_when_durable(ctx.tracker.durable_batch, ctx.tracker.log,
                        {ctx.tracker.message_path, *path, "Moved to " + *path,
                         "Permision denied to delete message file"});
    return Outcome::done;
}

Outcome copy(ScriptContext& ctx, ComposeMemory& memory) {
    if (ctx.message_gone())
        return Outcome::done;
    const std::optional<std::string> path =
        place_copy(ctx, memory, "Can't copy message", Placing::copy);
    if (!path)
        return Outcome::failed;
    ctx.target.path = *path;
    ctx.log('#', "Copied to " + *path);
    return Outcome::done;
}

// Erased with the durable batch, after whatever the scripts handed the
// message to has reached the disk.
Outcome delete_message(ScriptContext& ctx) {
    if (ctx.message_gone())
        return Outcome::done;
    ctx.message.file.close();
    if (!keep_on_delete(ctx.tracker.log, ctx.message))
        remove_when_durable(ctx.tracker.durable_batch, ctx.tracker.log,
                            {ctx.tracker.message_path, "", "Erased", "Can't erase message file"});
    return Outcome::done;
}

// The sysop's own message names its files as written: no attach directory,
// no wildcards. Any other names files of AttachDir only. Only the header
// in memory is read, so this works after MOVE or DELETE too.
Outcome delete_attach(ScriptContext& ctx) {
    const StoredMessageHeader& header = ctx.message.file.header();
    for (const std::string& name : blank_separated_words(header.subject)) {
        std::string path = name;
        if (!is_local_message(header)) {
            std::string refusal;
            const std::optional<std::string> confined = confined_attach_path(
                ctx.tracker.env.fs, ctx.tracker.config.record.attach_dir, name, refusal);
            if (!confined) {
                ctx.log('!', "Can't erase " + name + ": " + refusal);
                continue;
            }
            path = *confined;
        }
        // Whatever the message's attributes, the tracker's own files stay.
        if (names_own_file(ctx.tracker.env.fs, ctx.tracker.config, ctx.tracker.own_files, path)) {
            ctx.log('!', "Can't erase " + name + ": it is one of the tracker's own files");
            continue;
        }
        const platform::Status removed = ctx.tracker.env.fs.remove(path);
        if (removed)
            ctx.log('#', "Erased " + name);
        else
            ctx.log('!', "Can't erase " + name + ": " +
                             platform::file_failure(removed, "remove", path).reason());
    }
    return Outcome::done;
}

}  // namespace

void register_message_file_actions(CommandHandlers& handlers, ComposeMemory& memory) {
    handlers.add(Command::MOVE, [&memory](ScriptContext& ctx) { return move(ctx, memory); });
    handlers.add(Command::COPY, [&memory](ScriptContext& ctx) { return copy(ctx, memory); });
    handlers.add(Command::DELETE, delete_message);
    handlers.add(Command::DELETEATTACH, delete_attach);
}

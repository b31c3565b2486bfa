// MAKEMSG, FORWARD and BOUNCE: new stored messages in the scanned directory,
// from a template, ended by the tear line. They never send anything
// themselves; the scan and the packing actions take them up like any other
// message.
#include "tracker/compose/reply_actions.h"

#include <optional>
#include <string>
#include <string_view>

#include "common/address.h"
#include "common/file_exists.h"
#include "platform/file_status.h"
#include "tracker/analysis/own_address.h"
#include "tracker/compose/body_copy.h"
#include "tracker/compose/message_writer.h"
#include "tracker/compose/new_message.h"
#include "tracker/compose/template_expander.h"
#include "tracker/state/own_files.h"

namespace {

constexpr char kSystemName[] = "Vorelin";
constexpr char kDefaultToName[] = "SysOp";
constexpr char kBounceSubject[] = "Bounced message";
constexpr const char* kForwardTemplate = kForwardFallbackTemplate;
constexpr char kCreateFailure[] = "Can't Create New Message";

// The directory the tracker scans, where replies wait to be processed.
NewMessage open_reply(ScriptContext& ctx, ComposeMemory& memory) {
    return open_new_message(ctx.tracker.publishing(), ctx.tracker.config.record.use_lastread != 0,
                            memory, ctx.tracker.mask_drive + ctx.tracker.mask_directory);
}

// The reply's failure line, with why its file could not be written.
void log_create_failure(ScriptContext& ctx, const NewMessage& reply) {
    ctx.log('!', platform::failure_line(kCreateFailure, reply.failure()));
}

// Publishes the reply after its tear line; true when it is on disk, with
// its path and `address` noted as where the command put it.
bool publish_reply(ScriptContext& ctx, NewMessage& reply, const std::string& address) {
    write_tear_line(reply.content);
    if (std::optional<std::string> path = reply.publish()) {
        ctx.target = {std::move(*path), address};
        return true;
    }
    log_create_failure(ctx, reply);
    return false;
}

// A reply whose template was to carry the body of an unreadable message
// is not written; the expander has said why. So is one whose file failed
// while the body went into it.
bool refuse_without_body(ScriptContext& ctx, const NewMessage& reply, TemplateResult result) {
    if (result != TemplateResult::body_unreadable)
        return false;
    log_create_failure(ctx, reply);
    return true;
}

// A bounce or new message without its template's text would tell its reader
// nothing (a bounce would not carry the text back): it is not written, and
// the expander has logged why.
bool refuse_without_text(ScriptContext& ctx, const NewMessage& reply, TemplateResult result) {
    return result == TemplateResult::not_opened || refuse_without_body(ctx, reply, result);
}

Outcome make_message(ScriptContext& ctx, ComposeMemory& memory) {
    const std::string from_name = ctx.next_argument();
    const std::string origin_text = ctx.next_argument();
    const std::string to_name = ctx.next_argument();
    const std::string destination_text = ctx.next_argument();
    const std::string subject = ctx.next_argument();
    const std::optional<std::string> template_path = ctx.next_path_argument();
    if (!template_path)
        return Outcome::failed;
    if (!file_exists(ctx.tracker.env.fs, *template_path)) {
        ctx.log('!', "File not exist " + *template_path);
        return Outcome::failed;
    }
    NewMessage reply = open_reply(ctx, memory);
    if (!reply.ok()) {
        log_create_failure(ctx, reply);
        return Outcome::failed;
    }
    write_message_header(ctx.tracker.serials, ctx.tracker.env.clock,
                         ctx.tracker.config.record.kill_sent_created != 0, reply.content, from_name,
                         parse_address(origin_text), to_name, parse_address(destination_text),
                         subject, address_domain(origin_text));
    if (refuse_without_text(
            ctx, reply,
            expand_template(ctx.tracker.env.fs, ctx.tracker.log, ctx.tracker.config.record,
                            ctx.tracker.env.clock, ctx.message, *template_path,
                            TemplateTarget::message_text, reply.content, reply.drain())))
        return Outcome::failed;
    if (!publish_reply(ctx, reply, destination_text))
        return Outcome::failed;
    ctx.log('#', "Created Message");
    return Outcome::done;
}

// A hand-over of the current message: when it fails, DELETE keeps it.
Outcome forward(ScriptContext& ctx, ComposeMemory& memory) {
    if (ctx.message_gone())
        return Outcome::done;
    const std::string destination_text = ctx.next_argument();
    const std::optional<std::string> template_path = ctx.next_path_argument();
    if (!template_path)
        return Outcome::failed;
    std::string to_name = ctx.next_argument();
    if (to_name.empty())
        to_name = kDefaultToName;

    // The body is checked first, so that nothing is created for a message
    // that cannot be forwarded whole.
    std::optional<MessageBytes> body = ctx.message.file.body_bytes();
    if (!body) {
        ctx.log('!', kUnreadableMessage);
        ctx.log('!', kCreateFailure);
        return Outcome::failed;
    }
    NewMessage reply = open_reply(ctx, memory);
    if (!reply.ok()) {
        log_create_failure(ctx, reply);
        return Outcome::failed;
    }
    const NetAddress destination = parse_address(destination_text);
    const std::string& own = own_address_for(ctx.tracker.config, destination);
    write_message_header(ctx.tracker.serials, ctx.tracker.env.clock,
                         ctx.tracker.config.record.kill_sent_created != 0, reply.content,
                         kSystemName, parse_address(own), to_name, destination,
                         ctx.message.file.header().subject, address_domain(own));
    const OutputDrain drain = reply.drain();
    // The copy carries the whole body, so a forward without its template's
    // text still delivers: the template is only warned about.
    TemplateResult expanded = expand_template(
        ctx.tracker.env.fs, ctx.tracker.log, ctx.tracker.config.record, ctx.tracker.env.clock,
        ctx.message, *template_path, TemplateTarget::message_text, reply.content, drain, '^');
    if (expanded == TemplateResult::not_opened)
        expanded = expand_template(ctx.tracker.env.fs, ctx.tracker.log, ctx.tracker.config.record,
                                   ctx.tracker.env.clock, ctx.message, kForwardTemplate,
                                   TemplateTarget::message_text, reply.content, drain, '^');
    if (refuse_without_body(ctx, reply, expanded))
        return Outcome::failed;
    switch (copy_body(reply.content, std::move(*body), true, true, drain)) {
        case BodyCopy::whole:
            break;
        case BodyCopy::control_line_cut:
            ctx.log('~', "<-WriteBody EOF or Zero in kludge line");
            break;
        case BodyCopy::unreadable:
            ctx.log('!', kUnreadableMessage);
            ctx.log('!', kCreateFailure);
            return Outcome::failed;
        case BodyCopy::not_written:
            log_create_failure(ctx, reply);
            return Outcome::failed;
    }
    if (!publish_reply(ctx, reply, destination_text))
        return Outcome::failed;
    ctx.log('#', "Forwarded to " + destination_text);
    return Outcome::done;
}

// Uses only what the run holds in memory, so it works after MOVE or DELETE.
// A bounce that was not written is the only word the sender would get of
// the message: DELETE then keeps it.
Outcome bounce(ScriptContext& ctx, ComposeMemory& memory) {
    const std::optional<std::string> template_path = ctx.next_path_argument();
    if (!template_path)
        return Outcome::failed;
    NewMessage reply = open_reply(ctx, memory);
    if (!reply.ok()) {
        log_create_failure(ctx, reply);
        return Outcome::failed;
    }
    const MessageAnalysis& m = ctx.message.analysis;
    const std::string& own = own_address_for(ctx.tracker.config, m.from_address);
    write_message_header(ctx.tracker.serials, ctx.tracker.env.clock,
                         ctx.tracker.config.record.kill_sent_created != 0, reply.content,
                         kSystemName, parse_address(own), ctx.message.file.header().from_name,
                         m.from_address, kBounceSubject, address_domain(m.origin_text));
    if (refuse_without_text(
            ctx, reply,
            expand_template(ctx.tracker.env.fs, ctx.tracker.log, ctx.tracker.config.record,
                            ctx.tracker.env.clock, ctx.message, *template_path,
                            TemplateTarget::message_text, reply.content, reply.drain())))
        return Outcome::failed;
    if (!publish_reply(ctx, reply, m.origin_text))
        return Outcome::failed;
    ctx.log('#', "Bounced to " + m.origin_text);
    return Outcome::done;
}

}  // namespace

void register_reply_actions(CommandHandlers& handlers, ComposeMemory& memory) {
    handlers.add(Command::MAKEMSG,
                 [&memory](ScriptContext& ctx) { return make_message(ctx, memory); });
    handlers.add(Command::FORWARD, [&memory](ScriptContext& ctx) { return forward(ctx, memory); });
    handlers.add(Command::BOUNCE, [&memory](ScriptContext& ctx) { return bounce(ctx, memory); });
}

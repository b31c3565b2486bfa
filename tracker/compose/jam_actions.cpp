// WRITETOJAMECHO: posts a message written from a template into a JAM base
// as locally written echomail. A posting that could not be stored is a
// failed hand-over: a later DELETE keeps the message.
#include "tracker/compose/jam_actions.h"

#include <new>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/fatal_exit.h"
#include "common/file_exists.h"
#include "formats/jam_format.h"
#include "tracker/compose/jam_base.h"
#include "tracker/compose/jam_posting.h"
#include "tracker/compose/message_writer.h"
#include "tracker/compose/template_expander.h"
#include "tracker/state/durable_batch.h"

namespace {

using platform::OpenMode;

// Holds the text between its composition and the posting.
constexpr char kTemporaryFile[] = "vorelin.tmp";

struct JamPostingArguments {
    std::string base_path;
    std::string template_path;
    JamMessageFields fields;
};

// Nothing when the base or the template is a refused path.
std::optional<JamPostingArguments> take_arguments(ScriptContext& ctx) {
    JamPostingArguments a;
    const std::optional<std::string> base_path = ctx.next_path_word();
    a.fields.from_name = ctx.next_quoted();
    a.fields.from_address = ctx.next_word();
    a.fields.to_name = ctx.next_quoted();
    const std::optional<std::string> template_path = ctx.next_path_word();
    a.fields.subject = ctx.next_quoted();
    if (!base_path || !template_path)
        return std::nullopt;
    a.base_path = *base_path;
    a.template_path = *template_path;
    return a;
}

// The template's expansion, the tear line and the origin line. Nothing when
// the template was to carry the body of an unreadable message.
std::optional<std::string> compose_text(ScriptContext& ctx, const JamPostingArguments& a) {
    std::string text;
    if (expand_template(ctx.tracker, ctx.message, a.template_path, TemplateTarget::message_text,
                        text) == TemplateResult::body_unreadable)
        return std::nullopt;
    write_tear_line(text);
    write_origin_line(text, a.fields.from_address);
    return text;
}

// The whole temporary file. A text too large to hold ends the program with
// code 2, as every memory exhaustion of the tracker does.
std::optional<std::string> read_back(platform::FileSystem& fs, platform::File& file) {
    const std::optional<uint64_t> size = file.size();
    if (!size)
        return std::nullopt;
    std::string text;
    try {
        text.resize(*size);
    } catch (const std::bad_alloc&) {
        fs.remove(kTemporaryFile);
        fatal_exit(fs, 2);
    } catch (const std::length_error&) {
        fs.remove(kTemporaryFile);
        fatal_exit(fs, 2);
    }
    if (file.read(text.data(), text.size()) != static_cast<long>(text.size()))
        return std::nullopt;
    return text;
}

// Passes the text through the temporary file; nothing, after logging why,
// when it did not come back whole or would lack the body it was to carry.
std::optional<std::string> text_through_temporary_file(ScriptContext& ctx,
                                                       const JamPostingArguments& a) {
    platform::FileSystem& fs = ctx.tracker.env.fs;
    std::unique_ptr<platform::File> out = fs.open(kTemporaryFile, OpenMode::create_truncate);
    if (!out) {
        ctx.log('!', "Can't create vorelin.tmp");
        return std::nullopt;
    }
    const std::optional<std::string> text = compose_text(ctx, a);
    if (!text) {
        out->close();
        fs.remove(kTemporaryFile);
        return std::nullopt;
    }
    const bool written = out->write(text->data(), text->size());
    if (!out->close() || !written) {
        fs.remove(kTemporaryFile);
        ctx.log('!', "Can't write vorelin.tmp");
        return std::nullopt;
    }
    std::unique_ptr<platform::File> in = fs.open(kTemporaryFile, OpenMode::read);
    std::optional<std::string> read = in ? read_back(fs, *in) : std::nullopt;
    if (in)
        in->close();
    fs.remove(kTemporaryFile);
    if (!read)
        ctx.log('!', "Can't read vorelin.tmp");
    return read;
}

Outcome write_to_jam_echo(ScriptContext& ctx) {
    const std::optional<JamPostingArguments> taken = take_arguments(ctx);
    if (!taken)
        return Outcome::failed;
    const JamPostingArguments& a = *taken;
    Tracker& t = ctx.tracker;
    if (!file_exists(t.env.fs, a.template_path)) {
        ctx.log('!', "File not exist " + a.template_path);
        return Outcome::failed;
    }
    JamBaseHeader header;
    std::unique_ptr<platform::File> base = open_jam_base(t, a.base_path, header);
    if (!base)
        return Outcome::failed;
    const std::optional<std::string> text = text_through_temporary_file(ctx, a);
    if (!text) {
        // Nothing was posted: the base header is not written back.
        base->close();
        return Outcome::failed;
    }
    const bool stored = post_jam_message(t, a.base_path, *base, header, *text, a.fields);
    const bool closed = close_jam_base(t.log, *base, header);
    if (!stored || !closed)
        return Outcome::failed;
    // A DELETE after the posting removes the original only once the base
    // is on the disk.
    note_written_file(t, a.base_path + jam::kHeaderFile);
    ctx.log('%', "Posted message to JAM");
    return Outcome::done;
}

}  // namespace

void register_jam_actions(CommandHandlers& handlers) {
    handlers.add(Command::WRITETOJAMECHO, write_to_jam_echo);
}

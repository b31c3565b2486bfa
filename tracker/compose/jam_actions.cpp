// WRITETOJAMECHO: posts a message written from a template into a JAM base
// as locally written echomail. A posting that could not be stored is a
// failed hand-over: a later DELETE keeps the message.
#include "tracker/compose/jam_actions.h"

#include <optional>
#include <string>

#include "common/file_exists.h"
#include "formats/jam_format.h"
#include "platform/file_status.h"
#include "platform/regular_file.h"
#include "tracker/compose/jam_base.h"
#include "tracker/compose/jam_posting.h"
#include "tracker/compose/message_writer.h"
#include "tracker/compose/template_expander.h"
#include "tracker/state/durable_batch.h"
#include "tracker/state/own_files.h"
#include "tracker/state/undo_notes.h"

namespace {

using platform::OpenMode;

// Holds the text between its composition and the posting.
constexpr const char* kTemporaryFile = kPostingTextFile;

struct JamPostingArguments {
    std::string base_path;
    std::string template_path;
    JamMessageFields fields;
};

// Nothing when the base or the template is a refused path.
std::optional<JamPostingArguments> take_arguments(ScriptContext& ctx) {
    JamPostingArguments a;
    const std::optional<std::string> base_path = ctx.next_path_argument();
    a.fields.from_name = ctx.next_argument();
    a.fields.from_address = ctx.next_argument();
    a.fields.to_name = ctx.next_argument();
    const std::optional<std::string> template_path = ctx.next_path_argument();
    a.fields.subject = ctx.next_argument();
    if (!base_path || !template_path)
        return std::nullopt;
    a.base_path = *base_path;
    a.template_path = *template_path;
    return a;
}

// The template's expansion, the tear line and the origin line, written to
// `out` as they grow. False when the template could not be read, was to
// carry the body of an unreadable message, or a write failed (`written`
// says why).
bool compose_text(ScriptContext& ctx, const JamPostingArguments& a, platform::File& out,
                  platform::Status& written) {
    written = platform::Status();
    const OutputDrain drain = [&](std::string& text) {
        if (written)
            written = out.write(text.data(), text.size());
        text.clear();
        return written.ok();
    };
    std::string text;
    // A posting of tear and origin alone would tell the area nothing.
    if (expand_template(ctx.tracker.env.fs, ctx.tracker.log, ctx.tracker.config.record,
                        ctx.tracker.env.clock, ctx.message, a.template_path,
                        TemplateTarget::message_text, text, drain) != TemplateResult::expanded)
        return false;
    write_tear_line(text);
    write_origin_line(text, a.fields.from_address);
    // A tosser that exports the area adds its SEEN-BY lines after the text;
    // without a line end they would run on from the origin line.
    text += '\r';
    return drain(text);
}

// The text, passed through the temporary file and open there for reading;
// nothing, after logging why, when it could not be written whole or would
// lack the body it was to carry.
struct TemporaryText {
    std::unique_ptr<platform::File> file;
    uint64_t size = 0;
};

std::optional<TemporaryText> text_through_temporary_file(ScriptContext& ctx,
                                                         const JamPostingArguments& a) {
    platform::FileSystem& fs = ctx.tracker.env.fs;
    // Never through a link (the posting would overwrite its target) nor
    // into a FIFO (the run would wait on it for ever).
    auto out = fs.open(kTemporaryFile, OpenMode::create_truncate_regular);
    if (!out) {
        ctx.log('!', "Can't create vorelin.tmp" +
                         platform::refusal_or_reason(
                             fs, platform::file_failure(out.status(), "open", kTemporaryFile)));
        return std::nullopt;
    }
    platform::Status written;
    const bool composed = compose_text(ctx, a, *out, written);
    platform::FileStatus failure;
    if (!written)
        failure = platform::file_failure(written, "write", kTemporaryFile);
    if (const platform::Status closed = out->close(); !closed && written)
        failure = platform::file_failure(closed, "close", kTemporaryFile);
    if (!failure.ok()) {
        fs.remove(kTemporaryFile);
        ctx.log('!', "Can't write vorelin.tmp: " + failure.reason());
        return std::nullopt;
    }
    if (!composed) {
        fs.remove(kTemporaryFile);
        return std::nullopt;
    }
    TemporaryText text;
    auto opened = fs.open(kTemporaryFile, OpenMode::read_regular);
    const platform::Result<uint64_t> size =
        opened ? opened->size() : platform::Result<uint64_t>(opened.status());
    text.file = std::move(opened);
    if (!size) {
        const platform::FileStatus failure =
            platform::file_failure(size.status(), "read", kTemporaryFile);
        if (text.file)
            text.file->close();
        fs.remove(kTemporaryFile);
        ctx.log('!', "Can't read vorelin.tmp: " + failure.reason());
        return std::nullopt;
    }
    text.size = *size;
    return text;
}

Outcome write_to_jam_echo(ScriptContext& ctx, ComposeMemory& memory) {
    const std::optional<JamPostingArguments> taken = take_arguments(ctx);
    if (!taken)
        return Outcome::failed;
    const JamPostingArguments& a = *taken;
    Tracker& t = ctx.tracker;
    if (!file_exists(t.env.fs, a.template_path)) {
        ctx.log('!', "File not exist " + a.template_path);
        return Outcome::failed;
    }
    // The text first: a posting that cannot have its text leaves the base
    // untouched, not even created.
    const std::optional<TemporaryText> text = text_through_temporary_file(ctx, a);
    if (!text)
        return Outcome::failed;
    // What the posting writes, as it stood, should the batch never be durable.
    note_before_head_rewrite(t.durable_batch, t.env.fs, a.base_path + jam::kHeaderFile,
                             jam::kBaseHeaderSize);
    note_before_append(t.durable_batch, t.env.fs, a.base_path + jam::kTextFile);
    note_before_append(t.durable_batch, t.env.fs, a.base_path + jam::kIndexFile);
    JamBaseHeader header;
    std::unique_ptr<platform::File> base =
        open_jam_base(t.env.fs, t.env.clock, t.log, memory, a.base_path, header);
    if (!base) {
        text->file->close();
        t.env.fs.remove(kTemporaryFile);
        return Outcome::failed;
    }
    const bool stored =
        post_jam_message(t.env.fs, t.env.clock, t.log, t.serials, a.base_path, *base, header,
                         JamText{*text->file, text->size, kTemporaryFile}, a.fields);
    text->file->close();
    t.env.fs.remove(kTemporaryFile);
    const bool closed = close_jam_base(t.log, *base, header);
    if (!stored || !closed)
        return Outcome::failed;
    // A DELETE after the posting removes the original only once the base
    // is on the disk.
    note_written_file(t.durable_batch, a.base_path + jam::kHeaderFile);
    ctx.target.path = a.base_path;
    ctx.log('%', "Posted message to JAM");
    return Outcome::done;
}

}  // namespace

void register_jam_actions(CommandHandlers& handlers, ComposeMemory& memory) {
    handlers.add(Command::WRITETOJAMECHO,
                 [&memory](ScriptContext& ctx) { return write_to_jam_echo(ctx, memory); });
}

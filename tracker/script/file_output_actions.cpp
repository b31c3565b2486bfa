// Files a script writes for other programs: empty semaphores that signal a
// mailer or a batch file, and text files expanded from templates.
#include "tracker/script/file_output_actions.h"

#include <functional>
#include <optional>
#include <string>

#include "common/file_exists.h"
#include "platform/file_status.h"
#include "platform/regular_file.h"
#include "platform/staged_file.h"
#include "platform/staging_name.h"
#include "tracker/compose/template_expander.h"
#include "tracker/state/stale_temporaries.h"

namespace {

Outcome semaphore(ScriptContext& ctx) {
    const std::optional<std::string> checked = ctx.next_path_argument();
    if (!checked)
        return Outcome::failed;
    const std::string& name = *checked;
    platform::FileSystem& fs = ctx.tracker.env.fs;
    auto file = fs.open(name, platform::OpenMode::create_truncate_regular);
    if (!file) {
        ctx.log('!', "Can't Create " + name +
                         platform::refusal_or_reason(
                             fs, platform::file_failure(file.status(), "open", name)));
        return Outcome::failed;
    }
    if (const platform::Status closed = file->close(); !closed) {
        ctx.log('!', "Can't Create " + name + ": " +
                         platform::file_failure(closed, "close", name).reason());
        return Outcome::failed;
    }
    ctx.log('&', "Creating Semaphore " + name);
    return Outcome::done;
}

// The checked template and output paths of APPENDTOFILE and WRITETOFILE;
// nothing after logging why.
struct TemplateOutput {
    std::string template_path;
    std::string path;
};

std::optional<TemplateOutput> template_output(ScriptContext& ctx, const char* verb) {
    const std::optional<std::string> template_path = ctx.next_path_argument();
    const std::optional<std::string> output_path = ctx.next_path_argument();
    if (!template_path || !output_path)
        return std::nullopt;
    if (!file_exists(ctx.tracker.env.fs, *template_path)) {
        ctx.log('!', "File not exist " + *template_path);
        return std::nullopt;
    }
    ctx.log('%', std::string(verb) + " template " + *template_path + " to file " + *output_path);
    return TemplateOutput{*template_path, *output_path};
}

// What became of a text expanded into its file.
enum class Expansion {
    written,
    // The template could not be read; the expander has said why.
    no_template,
    // It was to carry the body of an unreadable message.
    no_body,
    write_failed,
};

// Says why the text is not in its file, unless the expander already did.
void log_unwritten(ScriptContext& ctx, const TemplateOutput& out, Expansion expansion,
                   const platform::FileStatus& failure) {
    if (expansion == Expansion::no_template)
        return;
    std::string text = "Can't write file " + out.path;
    if (expansion != Expansion::no_body)
        text += ": " + failure.reason();
    ctx.log('!', text);
}

// Expands the template for the current message into `write`, piece by
// piece, so that a copied body of any size passes through little memory.
// Unless it comes back written, what was written must not stand; a write
// that failed leaves its status in `failure`.
Expansion expand_into(ScriptContext& ctx, const TemplateOutput& out,
                      const std::function<platform::FileStatus(std::string_view)>& write,
                      platform::FileStatus& failure) {
    bool written = true;
    const OutputDrain drain = [&](std::string& text) {
        if (written) {
            failure = write(text);
            written = failure.ok();
        }
        text.clear();
        return written;
    };
    std::string text;
    const TemplateResult result = expand_template(
        ctx.tracker.env.fs, ctx.tracker.log, ctx.tracker.config.record, ctx.tracker.env.clock,
        ctx.message, out.template_path, TemplateTarget::file, text, drain);
    if (!written)
        return Expansion::write_failed;
    if (result == TemplateResult::not_opened)
        return Expansion::no_template;
    if (result == TemplateResult::body_unreadable)
        return Expansion::no_body;
    return drain(text) ? Expansion::written : Expansion::write_failed;
}

// The whole text goes on the end, or nothing does: a write that stops short
// (a full disk) is cut off again, so whoever reads the file never takes half
// a text for the whole, and a file that was not there is not left empty.
Outcome append_to_file(ScriptContext& ctx) {
    const std::optional<TemplateOutput> out = template_output(ctx, "Appending");
    if (!out)
        return Outcome::failed;
    platform::FileSystem& fs = ctx.tracker.env.fs;
    const bool existed = fs.link_status(out->path).has_value();
    auto output = fs.open(out->path, platform::OpenMode::append_regular);
    if (!output) {
        const platform::FileStatus status =
            platform::file_failure(output.status(), "open", out->path);
        const std::string refused = platform::refusal(fs, out->path);
        ctx.log('!', "Can't open/create file" +
                         (refused.empty() ? ": " + status.reason() : " " + out->path + refused));
        return Outcome::failed;
    }
    Expansion expansion = Expansion::write_failed;
    platform::FileStatus failure;
    const platform::Result<uint64_t> old_size = output->size();
    if (!old_size)
        failure = platform::file_failure(old_size.status(), "stat", out->path);
    else
        expansion = expand_into(
            ctx, *out,
            [&](std::string_view text) {
                const platform::Status written = output->write(text.data(), text.size());
                return written ? platform::FileStatus{}
                               : platform::file_failure(written, "write", out->path);
            },
            failure);
    const bool appended = expansion == Expansion::written;
    if (!appended && old_size)
        output->truncate(*old_size);
    const platform::Status closed = output->close();
    if (!closed && failure.ok())
        failure = platform::file_failure(closed, "close", out->path);
    if (closed && appended)
        return Outcome::done;
    if (!existed)
        fs.remove(out->path);
    log_unwritten(ctx, *out, expansion, failure);
    return Outcome::failed;
}

// The new text is written beside the old file and renamed over it, so the
// file holds either its old text or the whole new one, never a cut one.
Outcome write_to_file(ScriptContext& ctx) {
    const std::optional<TemplateOutput> out = template_output(ctx, "Writing");
    if (!out)
        return Outcome::failed;
    platform::FileSystem& fs = ctx.tracker.env.fs;
    sweep_stale_temporaries(ctx.tracker.env.fs, ctx.tracker.log, ctx.tracker.swept_folders,
                            platform::system_folder_of(out->path));
    const std::string temporary = platform::staging_path_beside(out->path);
    fs.remove(temporary);  // left behind by an earlier process of the same id
    platform::StagedFile file(fs, temporary);
    if (const platform::FileStatus created = file.create(); !created.ok()) {
        ctx.log('!', "Can't create file: " + created.reason());
        return Outcome::failed;
    }
    platform::FileStatus failure;
    const Expansion expansion = expand_into(
        ctx, *out, [&](std::string_view text) { return file.write(text); }, failure);
    if (expansion == Expansion::written)
        failure = file.replace(out->path);
    if (expansion == Expansion::written && failure.ok())
        return Outcome::done;
    // The old file stays as it was.
    file.discard();
    log_unwritten(ctx, *out, expansion, failure);
    return Outcome::failed;
}

}  // namespace

void register_file_output_actions(CommandHandlers& handlers) {
    handlers.add(Command::SEMAPHORE, semaphore);
    handlers.add(Command::APPENDTOFILE, append_to_file);
    handlers.add(Command::WRITETOFILE, write_to_file);
}

// Files a script writes for other programs: empty semaphores that signal a
// mailer or a batch file, and text files expanded from templates.
#include "tracker/script/file_output_actions.h"

#include <functional>
#include <optional>
#include <string>

#include "common/file_exists.h"
#include "platform/regular_file.h"
#include "platform/staged_file.h"
#include "platform/staging_name.h"
#include "tracker/compose/template_expander.h"
#include "tracker/state/stale_temporaries.h"

namespace {

Outcome semaphore(ScriptContext& ctx) {
    const std::optional<std::string> checked = ctx.path_rest();
    if (!checked)
        return Outcome::failed;
    const std::string& name = *checked;
    platform::FileSystem& fs = ctx.tracker.env.fs;
    auto file = fs.open(name, platform::OpenMode::create_truncate_regular);
    if (!file) {
        ctx.log('!', "Can't Create " + name + platform::refusal(fs, name));
        return Outcome::failed;
    }
    if (!file->close()) {
        ctx.log('!', "Can't Create " + name);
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
    const std::optional<std::string> template_path = ctx.next_path_word();
    const std::optional<std::string> output_path = ctx.next_path_word();
    if (!template_path || !output_path)
        return std::nullopt;
    if (!file_exists(ctx.tracker.env.fs, *template_path)) {
        ctx.log('!', "File not exist " + *template_path);
        return std::nullopt;
    }
    ctx.log('%', std::string(verb) + " template " + *template_path + " to file " + *output_path);
    return TemplateOutput{*template_path, *output_path};
}

// Expands the template for the current message into `write`, piece by
// piece, so that a copied body of any size passes through little memory.
// False when a write failed or the template was to carry the body of an
// unreadable message: what was written then must not stand.
bool expand_into(ScriptContext& ctx, const TemplateOutput& out,
                 const std::function<bool(std::string_view)>& write) {
    bool written = true;
    const OutputDrain drain = [&](std::string& text) {
        written = written && write(text);
        text.clear();
        return written;
    };
    std::string text;
    const TemplateResult result = expand_template(ctx.tracker, ctx.message, out.template_path,
                                                  TemplateTarget::file, text, drain);
    return result != TemplateResult::body_unreadable && drain(text);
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
        const std::string refused = platform::refusal(fs, out->path);
        ctx.log('!', "Can't open/create file" + (refused.empty() ? "" : " " + out->path + refused));
        return Outcome::failed;
    }
    const std::optional<uint64_t> old_size = output->size();
    const bool appended = old_size && expand_into(ctx, *out, [&](std::string_view text) {
                              return output->write(text.data(), text.size());
                          });
    if (!appended && old_size)
        output->truncate(*old_size);
    if (!output->close() || !appended) {
        if (!existed)
            fs.remove(out->path);
        ctx.log('!', "Can't write file " + out->path);
        return Outcome::failed;
    }
    return Outcome::done;
}

// The new text is written beside the old file and renamed over it, so the
// file holds either its old text or the whole new one, never a cut one.
Outcome write_to_file(ScriptContext& ctx) {
    const std::optional<TemplateOutput> out = template_output(ctx, "Writing");
    if (!out)
        return Outcome::failed;
    platform::FileSystem& fs = ctx.tracker.env.fs;
    sweep_stale_temporaries(ctx.tracker, platform::system_folder_of(out->path));
    const std::string temporary = platform::staging_path_beside(out->path);
    fs.remove(temporary);  // left behind by an earlier process of the same id
    platform::StagedFile file(fs, temporary);
    if (!file.create().ok()) {
        ctx.log('!', "Can't create file");
        return Outcome::failed;
    }
    const bool written =
        expand_into(ctx, *out, [&](std::string_view text) { return file.write(text).ok(); });
    if (!written || !file.replace(out->path).ok()) {
        file.discard();
        ctx.log('!', "Can't write file " + out->path);
        return Outcome::failed;
    }
    return Outcome::done;
}

}  // namespace

void register_file_output_actions(CommandHandlers& handlers) {
    handlers.add(Command::SEMAPHORE, semaphore);
    handlers.add(Command::APPENDTOFILE, append_to_file);
    handlers.add(Command::WRITETOFILE, write_to_file);
}

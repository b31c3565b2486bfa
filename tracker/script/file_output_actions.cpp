// Files a script writes for other programs: empty semaphores that signal a
// mailer or a batch file, and text files expanded from templates.
#include "tracker/script/file_output_actions.h"

#include <optional>
#include <string>

#include "common/file_exists.h"
#include "platform/staged_file.h"
#include "tracker/compose/template_expander.h"

namespace {

// The name beside the output file that its new text is written under.
constexpr char kReplacementSuffix[] = "~new";

Outcome semaphore(ScriptContext& ctx) {
    const std::optional<std::string> checked = ctx.path_rest();
    if (!checked)
        return Outcome::failed;
    const std::string& name = *checked;
    auto file = ctx.tracker.env.fs.open(name, platform::OpenMode::create_truncate);
    if (!file) {
        ctx.log('!', "Can't Create " + name);
        return Outcome::failed;
    }
    if (!file->close()) {
        ctx.log('!', "Can't Create " + name);
        return Outcome::failed;
    }
    ctx.log('&', "Creating Semaphore " + name);
    return Outcome::done;
}

// The template's text for the current message, or nothing after logging
// why. A template that was to carry the body of an unreadable message
// writes nothing, not even an emptied file.
std::optional<std::string> template_text(ScriptContext& ctx, const char* verb,
                                         const std::string& template_path,
                                         const std::string& output_path) {
    if (!file_exists(ctx.tracker.env.fs, template_path)) {
        ctx.log('!', "File not exist " + template_path);
        return std::nullopt;
    }
    ctx.log('%', std::string(verb) + " template " + template_path + " to file " + output_path);
    std::string text;
    if (expand_template(ctx.tracker, ctx.message, template_path, TemplateTarget::file, text) ==
        TemplateResult::body_unreadable) {
        ctx.log('!', "Can't write file " + output_path);
        return std::nullopt;
    }
    return text;
}

// The checked template and output paths of APPENDTOFILE and WRITETOFILE
// and the template's text; nothing after logging why.
struct TemplateOutput {
    std::string path;
    std::string text;
};

std::optional<TemplateOutput> template_output(ScriptContext& ctx, const char* verb) {
    const std::optional<std::string> template_path = ctx.next_path_word();
    const std::optional<std::string> output_path = ctx.next_path_word();
    if (!template_path || !output_path)
        return std::nullopt;
    std::optional<std::string> text = template_text(ctx, verb, *template_path, *output_path);
    if (!text)
        return std::nullopt;
    return TemplateOutput{*output_path, std::move(*text)};
}

// The whole text goes on the end, or nothing does: a write that stops short
// (a full disk) is cut off again, so whoever reads the file never takes half
// a text for the whole.
bool append_whole(platform::File& file, const std::string& text) {
    const std::optional<uint64_t> old_size = file.size();
    if (!old_size)
        return false;
    if (file.write(text.data(), text.size()))
        return true;
    file.truncate(*old_size);
    return false;
}

Outcome append_to_file(ScriptContext& ctx) {
    const std::optional<TemplateOutput> out = template_output(ctx, "Appending");
    if (!out)
        return Outcome::failed;
    const std::string& output_path = out->path;
    const std::string& text = out->text;
    auto output = ctx.tracker.env.fs.open(output_path, platform::OpenMode::append);
    if (!output) {
        ctx.log('!', "Can't open/create file");
        return Outcome::failed;
    }
    const bool appended = append_whole(*output, text);
    if (!output->close() || !appended) {
        ctx.log('!', "Can't write file " + output_path);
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
    const std::string& output_path = out->path;
    const std::string& text = out->text;
    platform::FileSystem& fs = ctx.tracker.env.fs;
    const std::string temporary = output_path + kReplacementSuffix;
    fs.remove(temporary);  // left behind by a run that died while writing
    const platform::FileStatus status = platform::replace_file(fs, temporary, output_path, text);
    if (!status.ok()) {
        ctx.log('!', status.operation == "create" ? "Can't create file"
                                                  : "Can't write file " + output_path);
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

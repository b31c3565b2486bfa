// Files a script writes for other programs: empty semaphores that signal a
// mailer or a batch file, and text files expanded from templates.
#include "tracker/script/file_output_actions.h"

#include <optional>
#include <string>

#include "common/file_exists.h"
#include "tracker/compose/template_expander.h"

namespace {

Outcome semaphore(ScriptContext& ctx) {
    const std::optional<std::string> checked = ctx.path_rest();
    if (!checked)
        return Outcome::failed;
    const std::string& name = *checked;
    auto file = ctx.tracker.env.fs.open(name, platform::OpenMode::create_truncate);
    if (!file) {
        ctx.log('!', "Can't Create " + name);
        return Outcome::done;
    }
    file->close();
    ctx.log('&', "Creating Semaphore " + name);
    return Outcome::done;
}

// How APPENDTOFILE and WRITETOFILE differ: where the text goes and what
// they say.
struct TemplateOutput {
    platform::OpenMode mode;
    const char* verb;
    const char* open_failure;
};

constexpr TemplateOutput kAppend{platform::OpenMode::append, "Appending", "Can't open/create file"};
constexpr TemplateOutput kWrite{platform::OpenMode::create_truncate, "Writing",
                                "Can't create file"};

// A template that was to carry the body of an unreadable message writes
// nothing, not even an emptied file, and counts as a failed hand-over.
Outcome template_to_file(ScriptContext& ctx, const TemplateOutput& how) {
    const std::optional<std::string> template_checked = ctx.next_path_word();
    const std::optional<std::string> output_checked = ctx.next_path_word();
    if (!template_checked || !output_checked)
        return Outcome::failed;
    const std::string& template_path = *template_checked;
    const std::string& output_path = *output_checked;
    if (!file_exists(ctx.tracker.env.fs, template_path)) {
        ctx.log('!', "File not exist " + template_path);
        return Outcome::done;
    }
    ctx.log('%', std::string(how.verb) + " template " + template_path + " to file " + output_path);
    std::string text;
    if (expand_template(ctx.tracker, ctx.message, template_path, TemplateTarget::file, text) ==
        TemplateResult::body_unreadable) {
        ctx.log('!', "Can't write file " + output_path);
        return Outcome::failed;
    }
    auto output = ctx.tracker.env.fs.open(output_path, how.mode);
    if (!output) {
        ctx.log('!', how.open_failure);
        return Outcome::done;
    }
    // A full disk must not pass unnoticed: whoever reads the file would
    // take half a text for the whole.
    const bool written = output->write(text.data(), text.size());
    if (!output->close() || !written)
        ctx.log('!', "Can't write file " + output_path);
    return Outcome::done;
}

Outcome append_to_file(ScriptContext& ctx) {
    return template_to_file(ctx, kAppend);
}

Outcome write_to_file(ScriptContext& ctx) {
    return template_to_file(ctx, kWrite);
}

}  // namespace

void register_file_output_actions(CommandHandlers& handlers) {
    handlers.add(Command::SEMAPHORE, semaphore);
    handlers.add(Command::APPENDTOFILE, append_to_file);
    handlers.add(Command::WRITETOFILE, write_to_file);
}

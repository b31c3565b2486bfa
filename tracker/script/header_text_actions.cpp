// Replacing the subject or a name of the message header with the argument
// text, and stripping the paths from the file names in the subject.
#include "tracker/script/header_text_actions.h"

#include "platform/path.h"
#include "tracker/script/header_write.h"
#include "tracker/script/row_lookup.h"
#include "tracker/script/script_words.h"

namespace {

struct TextAction {
    Command command;
    HeaderText field;
    std::string StoredMessageHeader::*text;
    const char* log_text;
};

constexpr TextAction kTextActions[] = {
    {Command::SETSUBJ, HeaderText::subject, &StoredMessageHeader::subject, "Seting Subject : "},
    {Command::SETFROMNAME, HeaderText::from_name, &StoredMessageHeader::from_name,
     "Seting From Name : "},
    {Command::SETTONAME, HeaderText::to_name, &StoredMessageHeader::to_name, "Seting TO Name : "},
};

// The text is cut to the field in memory as well, so that later tests see
// what the file holds and a longer text never runs into the next field.
Outcome set_header_text(ScriptContext& ctx) {
    const TextAction& a = row_of(kTextActions, ctx.command);
    if (ctx.message_gone())
        return Outcome::done;
    replace_header_text(ctx.message.file.header(), a.field, ctx.next_argument());
    if (rewrite_message_header(ctx))
        ctx.log('#', a.log_text + ctx.message.file.header().*a.text);
    return Outcome::done;
}

// "C:\OUT\A.ZIP D:\B.TXT" becomes "A.ZIP B.TXT". A word naming only a
// directory adds no name but may leave its separating blank behind.
std::string bare_file_names(const std::string& subject) {
    std::string names;
    for (const std::string& word : blank_separated_words(subject)) {
        const platform::PathParts parts = platform::split_path(word);
        if (!names.empty())
            names += ' ';
        names += parts.name + parts.extension;
    }
    return names;
}

Outcome strippath(ScriptContext& ctx) {
    if (ctx.message_gone())
        return Outcome::done;
    std::string& subject = ctx.message.file.header().subject;
    subject = bare_file_names(subject);
    rewrite_message_header(ctx);
    return Outcome::done;
}

}  // namespace

void register_header_text_actions(CommandHandlers& handlers) {
    for (const TextAction& a : kTextActions)
        handlers.add(a.command, set_header_text);
    handlers.add(Command::STRIPPATH, strippath);
}

// The conditions that read the message file itself rather than its
// analysis: a text in the body, and the file's size.
#include "tracker/script/body_conditions.h"

#include <optional>
#include <string>
#include <string_view>

#include "common/ascii.h"
#include "tracker/script/script_number.h"
#include "tracker/script/text_match.h"

namespace {

// A message that cannot be read must not pass for "not found": the
// condition then leaves both results as they were, as for a closed message.
void report_unreadable(ScriptContext& ctx) {
    ctx.log('!', kUnreadableMessage);
}

// Every byte after the header is searched as one text, past the body's NUL
// too, so a text is found wherever it stands, also across any line length.
// The empty text needs one byte after the header.
bool body_contains(std::string_view bytes, const std::string& text, bool case_insensitive) {
    if (bytes.empty())
        return false;
    if (!case_insensitive)
        return bytes.find(text) != std::string_view::npos;
    return ascii_upper(bytes).find(ascii_upper(text)) != std::string::npos;
}

Outcome inbody(ScriptContext& ctx) {
    if (ctx.message_gone())
        return Outcome::done;
    const std::optional<std::string_view> bytes = ctx.message.file.bytes_after_header();
    if (!bytes) {
        report_unreadable(ctx);
        return Outcome::done;
    }
    ctx.set_condition(body_contains(*bytes, ctx.rest(), ctx.run.case_insensitive));
    return Outcome::done;
}

// True when the file, header included, is smaller than the number.
Outcome msgsize(ScriptContext& ctx) {
    if (ctx.message_gone())
        return Outcome::done;
    const std::optional<uint64_t> size = ctx.message.file.size();
    if (!size) {
        report_unreadable(ctx);
        return Outcome::done;
    }
    const int32_t limit = script_number(ctx.rest());
    ctx.set_condition(clamp_to_int32(static_cast<long long>(*size)) < limit);
    return Outcome::done;
}

}  // namespace

void register_body_conditions(CommandHandlers& handlers) {
    handlers.add(Command::INBODY, inbody);
    handlers.add(Command::MSGSIZE, msgsize);
}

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
// The empty text needs one byte after the header. The bytes come piece by
// piece; the end of the pieces before is kept, so that a text that a piece
// boundary cuts is found too. Nothing when the file cannot be read.
std::optional<bool> body_contains(MessageBytes bytes, const std::string& text,
                                  bool case_insensitive) {
    const std::string wanted = case_insensitive ? ascii_upper(text) : text;
    std::string window;
    for (;;) {
        const std::optional<std::string_view> piece = bytes.next();
        if (!piece)
            return std::nullopt;
        if (piece->empty())
            return false;
        if (wanted.empty())
            return true;
        window.append(case_insensitive ? ascii_upper(*piece) : std::string(*piece));
        if (window.find(wanted) != std::string::npos)
            return true;
        const size_t keep = wanted.size() - 1;
        if (window.size() > keep)
            window.erase(0, window.size() - keep);
    }
}

Outcome inbody(ScriptContext& ctx) {
    if (ctx.message_gone())
        return Outcome::done;
    std::optional<MessageBytes> bytes = ctx.message.file.all_bytes_after_header();
    const std::optional<bool> found =
        bytes ? body_contains(std::move(*bytes), ctx.rest(), ctx.run.case_insensitive)
              : std::nullopt;
    if (!found) {
        report_unreadable(ctx);
        return Outcome::done;
    }
    ctx.set_condition(*found);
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

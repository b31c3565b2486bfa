// The conditions that read the message file itself rather than its
// analysis: a text in the body, and the file's size.
#include "tracker/script/body_conditions.h"

#include <cstring>
#include <optional>

#include "common/ascii.h"
#include "formats/stored_message.h"
#include "tracker/script/body_pieces.h"
#include "tracker/script/script_number.h"
#include "tracker/script/text_match.h"

namespace {

// True after logging when the file cannot be read: moved, deleted, or
// never opened.
bool message_file_missing(ScriptContext& ctx) {
    if (ctx.message_gone())
        return true;
    if (ctx.message.file)
        return false;
    ctx.log('!', "Message file does not exist");
    return true;
}

// A read failure must not pass for "not found" or "small": the condition
// then leaves both results as they were, as for a closed message.
void report_unreadable(ScriptContext& ctx) {
    ctx.log('!', "Can't read message file");
}

// A piece is searched as text, so it ends at its first zero byte.
std::string up_to_zero_byte(const std::string& piece) {
    return piece.substr(0, std::strlen(piece.c_str()));
}

std::optional<bool> body_contains(platform::File& file, const std::string& text,
                                  bool case_insensitive) {
    if (!file.seek(stored_message::kHeaderSize))
        return std::nullopt;
    const std::string wanted = case_insensitive ? ascii_upper(text) : text;
    BodyPieces pieces(file);
    std::string piece;
    while (pieces.next(piece)) {
        std::string searched = up_to_zero_byte(piece);
        if (case_insensitive)
            searched = ascii_upper(searched);
        if (searched.find(wanted) != std::string::npos)
            return true;
    }
    if (pieces.failed())
        return std::nullopt;
    return false;
}

Outcome inbody(ScriptContext& ctx) {
    if (message_file_missing(ctx))
        return Outcome::done;
    const std::optional<bool> found =
        body_contains(*ctx.message.file, ctx.rest(), ctx.run.case_insensitive);
    if (!found) {
        report_unreadable(ctx);
        return Outcome::done;
    }
    ctx.set_condition(*found);
    return Outcome::done;
}

// True when the file, header included, is smaller than the number.
Outcome msgsize(ScriptContext& ctx) {
    if (message_file_missing(ctx))
        return Outcome::done;
    const std::optional<uint64_t> size = ctx.message.file->size();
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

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

// The file after the header is searched as a line reader with a 255-byte
// buffer takes it: in pieces that end after a line feed or after 254 bytes.
// A piece is searched up to its first zero byte, so the bytes behind the
// body's NUL up to the end of that piece are not searched. A text that runs
// on from one piece into the next is found all the same, and so is one that
// the 64 KiB reads of the file cut; nothing is joined across a zero byte.
constexpr size_t kPieceLength = 254;

class PieceSearch {
public:
    PieceSearch(const std::string& text, bool case_insensitive)
        : wanted_(case_insensitive ? ascii_upper(text) : text),
          case_insensitive_(case_insensitive) {}

    // Takes the next bytes of the file; true once the text is found.
    bool found_in(std::string_view bytes) {
        while (!bytes.empty()) {
            const std::string_view part = bytes.substr(0, piece_part_length(bytes));
            bytes.remove_prefix(part.size());
            if (search(part))
                return true;
            in_piece_ += part.size();
            if (in_piece_ == kPieceLength || part.back() == '\n') {
                in_piece_ = 0;
                after_zero_ = false;
            }
        }
        return false;
    }

private:
    // The bytes up to the end of the current piece.
    size_t piece_part_length(std::string_view bytes) const {
        const std::string_view left = bytes.substr(0, kPieceLength - in_piece_);
        const size_t line_feed = left.find('\n');
        return line_feed == std::string_view::npos ? left.size() : line_feed + 1;
    }

    bool search(std::string_view part) {
        if (after_zero_)
            return false;
        const size_t zero = part.find('\0');
        const std::string_view searched = part.substr(0, zero);
        window_.append(case_insensitive_ ? ascii_upper(searched) : std::string(searched));
        if (window_.find(wanted_) != std::string::npos)
            return true;
        if (zero != std::string_view::npos) {
            after_zero_ = true;
            window_.clear();
            return false;
        }
        const size_t keep = wanted_.size() - 1;
        if (window_.size() > keep)
            window_.erase(0, window_.size() - keep);
        return false;
    }

    const std::string wanted_;
    const bool case_insensitive_;
    size_t in_piece_ = 0;      // bytes of the current piece taken
    bool after_zero_ = false;  // the current piece had a zero byte
    std::string window_;       // the end of what was searched, for a text cut there
};

// The empty text needs one byte after the header. Nothing when the file
// cannot be read.
std::optional<bool> body_contains(MessageBytes bytes, const std::string& text,
                                  bool case_insensitive) {
    PieceSearch search(text, case_insensitive);
    for (;;) {
        const std::optional<std::string_view> piece = bytes.next();
        if (!piece)
            return std::nullopt;
        if (piece->empty())
            return false;
        if (text.empty() || search.found_in(*piece))
            return true;
    }
}

Outcome inbody(ScriptContext& ctx) {
    if (ctx.message_gone())
        return Outcome::done;
    std::optional<MessageBytes> bytes = ctx.message.file.all_bytes_after_header();
    const std::optional<bool> found =
        bytes ? body_contains(std::move(*bytes), ctx.next_argument(), ctx.run.case_insensitive)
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
    const int32_t limit = script_number(ctx.next_argument());
    ctx.set_condition(clamp_to_int32(static_cast<long long>(*size)) < limit);
    return Outcome::done;
}

}  // namespace

void register_body_conditions(CommandHandlers& handlers) {
    handlers.add(Command::INBODY, inbody);
    handlers.add(Command::MSGSIZE, msgsize);
}

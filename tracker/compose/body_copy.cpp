/*
 * Copies a message body into a string, byte by byte, so that piece boundaries do not matter to the
 * rules. BodyBytes joins the pieces; copy_bytes sends each SOH outside a text step to the control
 * line copy and other bytes to the text step or nowhere. The copy_body functions differ only in
 * where the pieces come from, and copy_message_body turns the result into log lines and a go-ahead
 * or stop for the caller.
 */
#include "tracker/compose/body_copy.h"

#include <functional>
#include <optional>

namespace {

constexpr char kSoh = '\x01';

// The body read byte by byte from its pieces; a NUL ends it like the end of
// the data, and so does a piece that cannot be read (then `failed`).
class BodyBytes {
public:
    using Source = std::function<std::optional<std::string_view>()>;
    explicit BodyBytes(Source source) : source_(std::move(source)) {}

    // Fetches the next piece once the current one is used up, so it must have returned false
    // before each peek() or take(). After the end the source is not asked again.
    bool at_end() {
        while (!ended_ && position_ >= piece_.size()) {
            const std::optional<std::string_view> piece = source_();
            failed_ = !piece;
            ended_ = !piece || piece->empty();
            piece_ = piece.value_or(std::string_view());
            position_ = 0;
        }
        // `ended_` is tested first because there is no byte to look at once the pieces have run
        // out.
        return ended_ || piece_[position_] == '\0';
    }
    char peek() const { return piece_[position_]; }
    char take() { return piece_[position_++]; }
    bool failed() const { return failed_; }

private:
    Source source_;
    // Only a view: the bytes belong to whatever `source_` reads from.
    std::string_view piece_;
    size_t position_ = 0;
    bool ended_ = false;
    bool failed_ = false;
};

bool is_line_end(char c) {
    return c == '\r' || c == '\n';
}

enum class LineCopy { whole, cut, not_written };

// From the SOH through its line end and any line ends that follow; a line
// of any length passes through the drain.
LineCopy copy_control_line(BodyBytes& bytes, std::string& output, bool shown,
                           const OutputDrain& drain) {
    // The SOH the caller has peeked at; it is replaced by '@' or dropped.
    bytes.take();
    if (shown)
        output += '@';
    for (;;) {
        if (bytes.at_end())
            return LineCopy::cut;
        if (!drain_when_full(drain, output))
            return LineCopy::not_written;
        const char c = bytes.take();
        if (shown)
            output += c;
        if (is_line_end(c))
            break;
    }
    while (!bytes.at_end() && is_line_end(bytes.peek())) {
        const char c = bytes.take();
        if (shown)
            output += c;
    }
    return LineCopy::whole;
}

// One step of the text copy. The byte after a dash or a blank is written
// without being tested itself, so "- --" and " --" pass unchanged.
void copy_text_step(BodyBytes& bytes, std::string& output) {
    char b = bytes.take();
    // "---" becomes "-+-": the first dash is written, the second turned into '+', and the third
    // starts a new step.
    if (b == '-') {
        output += b;
        if (bytes.at_end())
            return;
        b = bytes.take();
        if (b == '-')
            b = '+';
    }
    // Not an else branch: a blank that followed a dash arrives here too, so "- *" becomes "- +".
    if (b == ' ') {
        output += b;
        if (bytes.at_end())
            return;
        b = bytes.take();
        if (b == '*')
            b = '+';
    }
    output += b;
}

BodyCopy copy_bytes(std::string& output, BodyBytes& bytes, bool text, bool control_lines,
                    const OutputDrain& drain) {
    while (!bytes.at_end()) {
        if (!drain_when_full(drain, output))
            return BodyCopy::not_written;
        if (bytes.peek() == kSoh) {
            const LineCopy line = copy_control_line(bytes, output, control_lines, drain);
            if (line == LineCopy::not_written)
                return BodyCopy::not_written;
            if (line == LineCopy::cut)
                return bytes.failed() ? BodyCopy::unreadable : BodyCopy::control_line_cut;
        } else if (text) {
            copy_text_step(bytes, output);
        } else {
            // Dropped text is still taken byte by byte, so that the next SOH is found.
            bytes.take();
        }
    }
    // A failed read also makes at_end() true, so the two ways to stop are told apart here.
    return bytes.failed() ? BodyCopy::unreadable : BodyCopy::whole;
}

}  // namespace

BodyCopy copy_body(std::string& output, std::string_view body, bool text, bool control_lines) {
    // The first call hands out the whole body, the second an empty piece, which BodyBytes takes as
    // the end.
    bool given = false;
    BodyBytes bytes([&]() -> std::optional<std::string_view> {
        if (given)
            return std::string_view();
        given = true;
        return body;
    });
    return copy_bytes(output, bytes, text, control_lines, {});
}

BodyCopy copy_body(std::string& output, MessageBytes body, bool text, bool control_lines,
                   const OutputDrain& drain) {
    // The reference is to this function's own parameter, which lives until the copy is done.
    BodyBytes bytes([&body]() { return body.next(); });
    return copy_bytes(output, bytes, text, control_lines, drain);
}

bool copy_message_body(Log& log, const OpenMessage& message, std::string& output, bool text,
                       bool control_lines, const OutputDrain& drain) {
    if (message.closed()) {
        log.write('!', "Error processing ~B macros : Message file does not exist");
        return true;
    }
    std::optional<MessageBytes> body = message.body_bytes();
    // A body that cannot be opened for reading is treated like one whose reading fails midway.
    const BodyCopy copied = body ? copy_body(output, std::move(*body), text, control_lines, drain)
                                 : BodyCopy::unreadable;
    if (copied == BodyCopy::not_written)
        return false;
    if (copied == BodyCopy::unreadable) {
        log.write('!', std::string("Error processing ~B macros : ") + kUnreadableMessage);
        return false;
    }
    // A cut control line is only logged; the copy still counts as usable.
    if (copied == BodyCopy::control_line_cut)
        log.write('~', "<-WriteBody EOF or Zero in kludge line");
    return true;
}

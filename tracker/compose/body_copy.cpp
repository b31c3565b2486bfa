#include "tracker/compose/body_copy.h"

namespace {

constexpr char kSoh = '\x01';

// The body read byte by byte; a NUL ends it like the end of the data.
class BodyBytes {
public:
    explicit BodyBytes(std::string_view body) : body_(body) {}

    bool at_end() const { return position_ >= body_.size() || body_[position_] == '\0'; }
    char peek() const { return body_[position_]; }
    char take() { return body_[position_++]; }

private:
    std::string_view body_;
    size_t position_ = 0;
};

bool is_line_end(char c) {
    return c == '\r' || c == '\n';
}

// From the SOH through its line end and any line ends that follow. False
// when the body ends before the line does.
bool copy_control_line(BodyBytes& bytes, std::string& output, bool shown) {
    bytes.take();
    if (shown)
        output += '@';
    for (;;) {
        if (bytes.at_end())
            return false;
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
    return true;
}

// One step of the text copy. The byte after a dash or a blank is written
// without being tested itself, so "- --" and " --" pass unchanged.
void copy_text_step(BodyBytes& bytes, std::string& output) {
    char b = bytes.take();
    if (b == '-') {
        output += b;
        if (bytes.at_end())
            return;
        b = bytes.take();
        if (b == '-')
            b = '+';
    }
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

}  // namespace

bool copy_body(std::string& output, std::string_view body, bool text, bool control_lines) {
    BodyBytes bytes(body);
    while (!bytes.at_end()) {
        if (bytes.peek() == kSoh) {
            if (!copy_control_line(bytes, output, control_lines))
                return false;
        } else if (text) {
            copy_text_step(bytes, output);
        } else {
            bytes.take();
        }
    }
    return true;
}

bool copy_message_body(Log& log, const OpenMessage& message, std::string& output, bool text,
                       bool control_lines) {
    if (message.closed()) {
        log.write('!', "Error processing ~B macros : Message file does not exist");
        return true;
    }
    const std::optional<std::string_view> body = message.body();
    if (!body) {
        log.write('!', std::string("Error processing ~B macros : ") + kUnreadableMessage);
        return false;
    }
    if (!copy_body(output, *body, text, control_lines))
        log.write('~', "<-WriteBody EOF or Zero in kludge line");
    return true;
}

#include "tracker/compose/template_expander.h"

#include <optional>

#include "platform/file_status.h"
#include "platform/file_system.h"
#include "platform/regular_file.h"
#include "tracker/compose/body_copy.h"
#include "tracker/compose/macro_codes.h"

namespace {

// ~BC, ~BT, ~BK: the whole body, its text, its control lines. False when
// the message is unreadable.
bool expand_body_macro(Log& log, const OpenMessage& message, MacroCursor& cursor,
                       std::string& output, const OutputDrain& drain) {
    if (cursor.at_end())
        return true;
    switch (ascii_upper(cursor.take())) {
        case 'C':
            return copy_message_body(log, message, output, true, true, drain);
        case 'T':
            return copy_message_body(log, message, output, true, false, drain);
        case 'K':
            return copy_message_body(log, message, output, false, true, drain);
        default:
            return true;
    }
}

// Appends template bytes [from, to) of `input`, line ends made as `target`
// wants them.
void append_template_text(std::string_view input, size_t from, size_t to, TemplateTarget target,
                          std::string& output) {
    if (target == TemplateTarget::file) {
        output.append(input.substr(from, to - from));
        return;
    }
    for (size_t i = from; i < to; ++i) {
        const bool lone_line_feed = input[i] == '\n' && (i == 0 || input[i - 1] != '\r');
        output += lone_line_feed ? '\r' : input[i];
    }
}

}  // namespace

TemplateResult expand_template(platform::FileSystem& fs, Log& log, const ConfigRecord& record,
                               platform::Clock& clock, const MessageState& message,
                               const std::string& template_path, TemplateTarget target,
                               std::string& output, const OutputDrain& drain, char unopened_level) {
    // A directory opens but cannot be read: it counts as a template that
    // cannot be opened, as does any other read failure.
    const platform::Result<std::string> text = platform::read_whole_file(fs, template_path);
    if (!text) {
        const platform::FileStatus status =
            platform::file_failure(text.status(), "open", template_path);
        // What stands at the name says more than the error of a refused open.
        const std::optional<std::string> not_regular = platform::why_not_regular(fs, template_path);
        log.write(unopened_level, "Can't open " + template_path + ": " +
                                      (not_regular ? *not_regular : status.reason()));
        return TemplateResult::not_opened;
    }
    const MacroSource source{record, message, nullptr, &clock};
    const std::string_view input = *text;
    MacroCursor cursor{input};
    while (!cursor.at_end()) {
        const size_t tilde = input.find('~', cursor.position);
        if (tilde == std::string_view::npos) {
            append_template_text(input, cursor.position, input.size(), target, output);
            break;
        }
        append_template_text(input, cursor.position, tilde, target, output);
        cursor.position = tilde + 1;
        // Unlike a script line, a template keeps a trailing '~' and the
        // character after a '~' that starts no macro.
        if (cursor.at_end()) {
            output += '~';
            break;
        }
        const char code = cursor.take();
        if (expand_shared_macro(source, code, cursor, output))
            continue;
        if (ascii_upper(code) != 'B') {
            output += code;
        } else if (!expand_body_macro(log, message.file, cursor, output, drain)) {
            return TemplateResult::body_unreadable;
        }
    }
    return TemplateResult::expanded;
}

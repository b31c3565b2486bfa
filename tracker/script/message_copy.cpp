/*
 * Appends header, then body pieces, to the caller's output, draining after each piece.
 */
#include "tracker/script/message_copy.h"

MessageCopy copy_message(const OpenMessage& message, std::string& output,
                         const OutputDrain& drain) {
    std::optional<MessageBytes> rest = message.all_bytes_after_header();
    if (!rest)
        return MessageCopy::unreadable;
    output += encode_message_header(message.header());
    for (;;) {
        const std::optional<std::string_view> piece = rest->next();
        // By now `output` may hold the header and earlier pieces, so the caller must discard it.
        if (!piece)
            return MessageCopy::unreadable;
        // An empty piece marks the end.
        if (piece->empty())
            return MessageCopy::copied;
        output.append(*piece);
        if (!drain_when_full(drain, output))
            return MessageCopy::not_written;
    }
}

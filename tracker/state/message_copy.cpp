/*
 * Reads the rest of the file first, so a failed read returns before any header is encoded.
 */
#include "tracker/state/message_copy.h"

std::optional<std::string> message_copy(const OpenMessage& message) {
    const std::optional<std::string_view> rest = message.bytes_after_header();
    if (!rest)
        return std::nullopt;
    std::string copy = encode_message_header(message.header());
    copy.append(*rest);
    return copy;
}

#include "tracker/state/message_copy.h"

std::optional<std::string> read_bytes_after_header(const MessageState& message) {
    if (!message.file || !message.file->seek(stored_message::kHeaderSize))
        return std::nullopt;
    std::string bytes;
    char buffer[8192];
    for (;;) {
        const long n = message.file->read(buffer, sizeof buffer);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return bytes;
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

std::optional<std::string> message_copy(const MessageState& message) {
    std::optional<std::string> rest = read_bytes_after_header(message);
    if (!rest)
        return std::nullopt;
    return encode_message_header(message.header) + *rest;
}

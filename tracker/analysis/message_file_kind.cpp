/*
 * Names the reason an entry is no stored message, judging its kind first and its size after that.
 */
#include "tracker/analysis/message_file_kind.h"

#include "formats/stored_message.h"
#include "platform/regular_file.h"

std::optional<std::string> why_not_a_stored_message(platform::FileSystem& fs,
                                                    const std::string& path) {
    // Describes the link itself, so a symbolic link to a real message is still refused as a link.
    const std::optional<platform::FileInfo> info = fs.link_status(path);
    if (!info)
        return std::nullopt;
    if (std::optional<std::string> why = platform::why_not_regular(*info))
        return why;
    return why_not_a_stored_message(info->size);
}

std::optional<std::string> why_not_a_stored_message(uint64_t size) {
    // A file of exactly the header's size passes: it is a message with an empty body.
    if (size < stored_message::kHeaderSize)
        return "shorter than the " + std::to_string(stored_message::kHeaderSize) +
               "-byte message header";
    return std::nullopt;
}

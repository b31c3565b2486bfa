#include "tracker/analysis/message_file_kind.h"

#include "formats/stored_message.h"

std::optional<std::string> why_not_a_stored_message(platform::FileSystem& fs,
                                                    const std::string& path) {
    const std::optional<platform::FileInfo> info = fs.link_status(path);
    if (!info)
        return std::nullopt;
    switch (info->kind) {
        case platform::FileKind::directory:
            return "a directory";
        case platform::FileKind::symbolic_link:
            return "a symbolic link";
        case platform::FileKind::other:
            return "not a regular file";
        case platform::FileKind::regular:
            break;
    }
    if (info->size < stored_message::kHeaderSize)
        return "shorter than the " + std::to_string(stored_message::kHeaderSize) +
               "-byte message header";
    return std::nullopt;
}

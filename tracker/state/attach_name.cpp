#include "tracker/state/attach_name.h"

#include "platform/path.h"

bool is_local_message(const StoredMessageHeader& header) {
    return (header.attributes & stored_message::kLocal) != 0;
}

std::optional<std::string> confined_attach_path(platform::FileSystem& fs,
                                                const std::string& attach_dir,
                                                const std::string& word, std::string& refusal) {
    if (attach_dir.empty()) {
        refusal = "no AttachDir to look in";
        return std::nullopt;
    }
    // A drive or a DOS root names no place of this system. A full path (as
    // tossers write the received file's place into the subject) counts
    // when it leads into AttachDir.
    const platform::PathParts parts = platform::split_path(word);
    if (word.empty() || !parts.drive.empty() || word.front() == '\\') {
        refusal = "outside AttachDir";
        return std::nullopt;
    }
    const std::string path = word.front() == '/' ? word : platform::join_path(attach_dir, word);
    const std::optional<std::string> folder = fs.real_path(attach_dir);
    const std::optional<std::string> file = fs.real_path(path);
    if (!folder || !file) {
        refusal = "not found in AttachDir";
        return std::nullopt;
    }
    const std::string inside = *folder == "/" ? *folder : *folder + "/";
    if (file->compare(0, inside.size(), inside) != 0) {
        refusal = "outside AttachDir";
        return std::nullopt;
    }
    return path;
}

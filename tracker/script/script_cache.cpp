#include "tracker/script/script_cache.h"

#include <optional>
#include <utility>

namespace {

bool unchanged(const platform::FileInfo& was, const platform::FileInfo& now) {
    return was.size == now.size && was.modified == now.modified &&
           was.modified_nanoseconds == now.modified_nanoseconds && was.device == now.device &&
           was.inode == now.inode;
}

}  // namespace

std::shared_ptr<const ScriptText> ScriptCache::text_of(platform::FileSystem& fs,
                                                       const std::string& path,
                                                       platform::FileStatus* failure) {
    // Looked at before it is read: a change made while it is read shows at
    // the next look, and the file is read again then.
    const std::optional<platform::FileInfo> now = fs.stat(path);
    const auto known = entries_.find(path);
    if (now && known != entries_.end() && unchanged(known->second.read_at, *now))
        return known->second.text;

    std::string source;
    if (const platform::FileStatus read = platform::read_file(fs, path, source); !read.ok()) {
        if (failure != nullptr)
            *failure = read;
        entries_.erase(path);
        return nullptr;
    }
    auto text = std::make_shared<const ScriptText>(std::move(source));
    if (now)
        entries_[path] = Entry{*now, text};
    else
        entries_.erase(path);
    return text;
}

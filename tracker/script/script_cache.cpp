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
    if (now && known != entries_.end() && unchanged(known->second.read_at, *now)) {
        known->second.looks = looks_;
        return known->second.text;
    }

    std::string source;
    if (const platform::FileStatus read = platform::read_file(fs, path, source); !read.ok()) {
        if (failure != nullptr)
            *failure = read;
        entries_.erase(path);
        return nullptr;
    }
    auto text = std::make_shared<const ScriptText>(std::move(source));
    if (now)
        entries_[path] = Entry{*now, text, std::nullopt, looks_};
    else
        entries_.erase(path);
    return text;
}

std::shared_ptr<const ScriptText> ScriptCache::text_in_second(platform::FileSystem& fs,
                                                              const std::string& path,
                                                              std::time_t now,
                                                              platform::FileStatus* failure) {
    if (const auto known = entries_.find(path); paced_ && known != entries_.end() &&
                                                known->second.looks == looks_ &&
                                                known->second.looked_second == now)
        return known->second.text;
    std::shared_ptr<const ScriptText> text = text_of(fs, path, failure);
    if (const auto looked = entries_.find(path); looked != entries_.end())
        looked->second.looked_second = now;
    return text;
}

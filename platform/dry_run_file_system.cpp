/*
 * Keeps the changes of a run in a map from normalised path to node and answers each query from
 * that map before asking the file system underneath. Opening a file for writing puts it into the
 * map, and the handle then counts what it does in a Writes record, which close hands to
 * closed_file to be worded as one line. Operations that change something call settle first, so
 * that new files still waiting are told before the next change. Handles refer back to the file
 * system until they close, so it must outlive them.
 */
#include "platform/dry_run_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "platform/current_directory.h"

namespace platform {
namespace {

using Content = DryRunFileSystem::Content;
using Node = DryRunFileSystem::Node;
using Writes = DryRunFileSystem::Writes;

std::string bytes_text(uint64_t n) {
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

// An open file of the overlay. It follows its bytes, not its name: a
// rename while it is open changes nothing for it, as on the disk.
class OverlayFile final : public File {
public:
    OverlayFile(DryRunFileSystem& fs, std::string key, std::shared_ptr<Content> content,
                bool readable, bool writable, bool append, Writes writes)
        : fs_(fs),
          key_(std::move(key)),
          content_(std::move(content)),
          readable_(readable),
          writable_(writable),
          append_(append),
          writes_(writes) {
        // settle holds back the line about a new file while this count is above zero, so each
        // writable handle must be counted here and given back exactly once in close.
        if (writable_)
            ++content_->open_writers;
    }
    ~OverlayFile() override { close(); }

    Result<size_t> read(void* buffer, size_t size) override {
        if (closed_ || !readable_)
            return bad_handle();
        // Bytes may still be underneath, and position_ counts from the start of the whole file, so
        // they have to be in memory before the offset means anything.
        if (Status loaded = fs_.load(*content_); !loaded)
            return loaded;
        const std::string& bytes = content_->bytes;
        if (position_ >= bytes.size())
            return size_t{0};
        const size_t n = std::min<uint64_t>(size, bytes.size() - position_);
        std::memcpy(buffer, bytes.data() + position_, n);
        position_ += n;
        return n;
    }

    Status write(const void* data, size_t size) override {
        if (closed_ || !writable_)
            return bad_handle();
        const char* from = static_cast<const char*>(data);
        if (append_) {
            // Appending needs none of the bytes that are already there.
            writes_.lowest_offset = std::min(writes_.lowest_offset, content_->size());
            // The offset was taken before this append, so it is the old end of the file. With 1000
            // bytes underneath and 20 added, it is 1000, and closed_file can tell an append from
            // an overwrite.
            content_->bytes.append(from, size);
            position_ = content_->size();
        } else {
            if (Status loaded = fs_.load(*content_); !loaded)
                return loaded;
            std::string& bytes = content_->bytes;
            // Writing past the end fills the gap with NUL: in a file of 10 bytes, 5 bytes written
            // at offset 15 give 20 bytes, with 10 to 14 zero.
            if (position_ + size > bytes.size())
                bytes.resize(position_ + size, '\0');
            std::memcpy(bytes.data() + position_, from, size);
            writes_.lowest_offset = std::min(writes_.lowest_offset, position_);
            position_ += size;
        }
        writes_.bytes += size;
        content_->modified = std::time(nullptr);
        ++content_->writes;
        return {};
    }

    Status seek(uint64_t offset) override {
        if (closed_)
            return bad_handle();
        position_ = offset;
        return {};
    }

    Result<uint64_t> size() override {
        if (closed_)
            return bad_handle();
        return content_->size();
    }

    // Cuts the file or extends it with NUL. The handle's position stays where it was, and the
    // lowest offset is lowered to the new size, so a pure cut is told with the place it was made.
    Status truncate(uint64_t size) override {
        if (closed_ || !writable_)
            return bad_handle();
        if (Status loaded = fs_.load(*content_); !loaded)
            return loaded;
        content_->bytes.resize(size, '\0');
        content_->modified = std::time(nullptr);
        ++content_->writes;
        writes_.truncated = true;
        writes_.lowest_offset = std::min(writes_.lowest_offset, size);
        return {};
    }

    Status flush() override { return closed_ ? bad_handle() : Status(); }

    Status lock_exclusively() override {
        if (closed_)
            return bad_handle();
        const Status locked = fs_.lock(*content_, key_);
        holds_lock_ = locked.ok();
        return locked;
    }

    Result<FileInfo> status() override {
        if (closed_)
            return bad_handle();
        return fs_.info_of(*content_);
    }

    // May be called more than once: the destructor calls it again after an explicit close, and
    // closed_ makes that second call do nothing, so the counts and the told line are not repeated.
    Status close() override {
        if (closed_)
            return {};
        closed_ = true;
        // A handle whose attempt failed with EWOULDBLOCK does not own the lock and must not
        // release the one another handle holds.
        if (holds_lock_)
            fs_.unlock(*content_);
        if (writable_)
            --content_->open_writers;
        fs_.closed_file(key_, *content_, writes_);
        return {};
    }

private:
    static Status bad_handle() { return Status::failure(EBADF); }

    DryRunFileSystem& fs_;
    std::string key_;
    std::shared_ptr<Content> content_;
    bool readable_;
    bool writable_;
    bool append_;
    Writes writes_;
    uint64_t position_ = 0;
    bool closed_ = false;
    bool holds_lock_ = false;
};

// A file underneath opened for reading.
class BaseFile final : public File {
public:
    explicit BaseFile(std::unique_ptr<File> file) : file_(std::move(file)) {}

    Result<size_t> read(void* buffer, size_t size) override { return file_->read(buffer, size); }
    Status write(const void* data, size_t size) override { return file_->write(data, size); }
    Status seek(uint64_t offset) override { return file_->seek(offset); }
    Result<uint64_t> size() override { return file_->size(); }
    void may_have_changed() override { file_->may_have_changed(); }
    Status truncate(uint64_t size) override { return file_->truncate(size); }
    Status flush() override { return file_->flush(); }
    Status close() override { return file_->close(); }
    Status lock_exclusively() override { return file_->lock_exclusively(); }
    Result<FileInfo> status() override { return file_->status(); }

private:
    std::unique_ptr<File> file_;
};

// "/spool/1.msg" gives "/spool", and "/spool" gives "/". The root is its own parent, which is how
// parent_exists knows where to stop.
std::string parent_key(const std::string& key) {
    const size_t slash = key.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : key.substr(0, slash);
}

}  // namespace

DryRunFileSystem::DryRunFileSystem(FileSystem& base, Report report)
    : base_(base), report_(std::move(report)) {}

DryRunFileSystem::~DryRunFileSystem() = default;

Status DryRunFileSystem::fail(int error) {
    return Status::failure(error);
}

// The count goes up even when no report function is set.
void DryRunFileSystem::tell(const std::string& change) {
    ++changes_;
    if (report_)
        report_(change);
}

// Absolute and without "." or ".." parts, so that "netmail/1.msg" and
// "./netmail//1.msg" are one file.
std::string DryRunFileSystem::key_of(const std::string& path) const {
    // The empty key stays distinct from the root, and info_of answers it with ENOENT.
    if (path.empty())
        return "";
    const std::string whole = absolute_path(path);
    std::vector<std::string> parts;
    size_t at = 0;
    while (at <= whole.size()) {
        size_t end = whole.find('/', at);
        if (end == std::string::npos)
            end = whole.size();
        const std::string part = whole.substr(at, end - at);
        // ".." is resolved by text alone, without looking at links on the disk, and at the root it
        // is dropped: "/../a" becomes "/a".
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string key;
    for (const std::string& part : parts)
        key += "/" + part;
    return key.empty() ? "/" : key;
}

Node* DryRunFileSystem::node_of(const std::string& key) {
    const auto found = overlay_.find(key);
    return found == overlay_.end() ? nullptr : &found->second;
}

// A node in the overlay hides whatever is underneath, and a removed node makes the name look
// absent. The overlay has no node kind for symbolic links, so `follow` matters only for paths it
// does not hold.
Result<FileInfo> DryRunFileSystem::info_of(const std::string& key, const std::string& path,
                                           bool follow) {
    if (key.empty())
        return fail(ENOENT);
    if (const Node* node = node_of(key)) {
        FileInfo info;
        switch (node->kind) {
            case Node::removed:
                return fail(ENOENT);
            case Node::directory:
                info.kind = FileKind::directory;
                info.is_directory = true;
                return info;
            case Node::file:
                return info_of(*node->content);
        }
    }
    return follow ? base_.stat(path) : base_.link_status(path);
}

Status DryRunFileSystem::parent_exists(const std::string& key) {
    const std::string parent = parent_key(key);
    if (parent == key)
        return {};
    const auto info = info_of(parent, parent, true);
    if (!info)
        return info.status();
    return info->is_directory ? Status() : fail(ENOTDIR);
}

Node& DryRunFileSystem::adopt(const std::string& key, const std::string& path) {
    // A node just inserted here has kind file by default, so only its empty content shows that it
    // still has to be filled in.
    Node& node = overlay_[key];
    if (node.kind == Node::file && node.content)
        return node;
    const auto info = base_.stat(path);
    auto content = std::make_shared<Content>();
    // This names the place underneath and stays the same when the run renames the file, because
    // nothing moves there and the bytes can still be read under the old name.
    content->unread_source = key;
    content->unread_size = info ? info->size : 0;
    content->modified = info ? info->modified : 0;
    node = Node{Node::file, std::move(content), path, false, true};
    return node;
}

Status DryRunFileSystem::load(Content& content) {
    if (!content.unread_source)
        return {};
    auto bytes = read_whole_file(base_, *content.unread_source);
    if (!bytes)
        return bytes.status();
    // What is in memory was appended after the bytes underneath, so those go in front. The unread
    // size must drop to 0 along with this, or size() would count them twice: 1000 unread and 20
    // appended are 1020 before and after.
    content.bytes = *bytes + content.bytes;
    content.unread_source.reset();
    content.unread_size = 0;
    return {};
}

// Two handles of the same run are kept apart by the flag, other processes by the lock taken
// underneath. A file that cannot be opened underneath, such as one this run created, has the flag
// alone.
Status DryRunFileSystem::lock(Content& content, const std::string& key) {
    if (content.locked)
        return fail(EWOULDBLOCK);
    if (std::shared_ptr<File> below =
            std::unique_ptr<File>(base_.open(key, OpenMode::read_regular))) {
        if (Status locked = below->lock_exclusively(); !locked)
            return locked;
        content.locked_underneath = std::move(below);
    }
    content.locked = true;
    return {};
}

void DryRunFileSystem::unlock(Content& content) {
    content.locked = false;
    content.locked_underneath.reset();
}

// Names joined by link share one Content, so they report the same inode, as hard links do. The
// write count serves as the nanoseconds and is kept below one second's worth.
FileInfo DryRunFileSystem::info_of(const Content& content) const {
    FileInfo info;
    info.size = content.size();
    info.modified = content.modified;
    // One identity per file of the overlay, and a new time for each write,
    // so that a changed file never looks the same.
    info.modified_nanoseconds = content.writes % 1000000000;
    info.device = UINT64_MAX;
    info.inode = reinterpret_cast<uintptr_t>(&content);
    return info;
}

void DryRunFileSystem::settle(const std::string& except_key) {
    for (auto& [key, node] : overlay_) {
        // A file held open for its lock (a busy flag) is as whole as it
        // will be.
        if (node.untold_new && key != except_key &&
            (node.content->open_writers == 0 || node.content->locked)) {
            // Cleared before the report function runs, so that a call back into tell_waiting_files
            // from there does not tell the same file twice. Several waiting files come out in path
            // order, the order of the map.
            node.untold_new = false;
            tell("would create " + node.shown + " (" + bytes_text(node.content->size()) + ")");
        }
    }
}

void DryRunFileSystem::tell_waiting_files() {
    settle();
}

DryRunFileSystem::Node* DryRunFileSystem::node_holding(const std::string& key,
                                                       const Content& content) {
    Node* node = node_of(key);
    if (node != nullptr && node->content.get() == &content)
        return node;
    // After a rename the handle still carries the old key, so the node is looked for by its bytes.
    // With several names for them, the first in path order is taken.
    for (auto& [other_key, other] : overlay_) {
        if (other.content.get() == &content)
            return &other;
    }
    return nullptr;
}

void DryRunFileSystem::closed_file(const std::string& key, const Content& content,
                                   const Writes& writes) {
    Node* node = node_holding(key, content);
    if (node == nullptr)
        return;  // removed while open: what it wrote is gone with it
    const uint64_t size_now = content.size();
    // Creating alone does not count as a write: an empty new file stays in the overlay and settle
    // tells it later with 0 bytes.
    if (!writes.any()) {
        // The handle and the overlay are the only holders of the bytes.
        if (node->unchanged && node->content.use_count() <= 2 && node == node_of(key))
            overlay_.erase(key);
        return;
    }
    // From here on the overlay differs from the file underneath, so the node has to stay when its
    // last handle closes.
    node->unchanged = false;
    if (node->untold_new)
        return;
    const std::string& shown = node->shown;
    if (writes.created || writes.replaced) {
        tell("would write " + shown + " (" + bytes_text(size_now) + ")");
    } else if (!writes.truncated && writes.lowest_offset >= writes.size_at_open) {
        tell("would append " + bytes_text(size_now - writes.size_at_open) + " to " + shown);
    } else {
        // Ten bytes written at offset 0 of a 1000-byte file read "would write 10 bytes into ... at
        // offset 0". The sizes are added only when they differ, as in "(1000 -> 1200 bytes)".
        std::string change = "would write " + bytes_text(writes.bytes) + " into " + shown +
                             " at offset " + std::to_string(writes.lowest_offset);
        if (size_now != writes.size_at_open)
            change +=
                " (" + std::to_string(writes.size_at_open) + " -> " + bytes_text(size_now) + ")";
        tell(change);
    }
}

Result<std::unique_ptr<File>> DryRunFileSystem::open(const std::string& path, OpenMode mode) {
    const std::string key = key_of(path);
    Node* node = node_of(key);
    // Reading a path the overlay does not hold creates no node. A file already in the overlay gets
    // a handle with an empty Writes, so closing it tells nothing.
    if (!writes(mode)) {
        if (node == nullptr) {
            auto file = base_.open(path, mode);
            if (!file)
                return file.status();
            return std::make_unique<BaseFile>(std::move(file));
        }
        if (node->kind != Node::file)
            return fail(node->kind == Node::directory ? EISDIR : ENOENT);
        return std::make_unique<OverlayFile>(*this, key, node->content, true, false, false,
                                             Writes{});
    }

    const bool no_link = no_final_link(mode);
    // An exclusive open looks at the name itself, so even a link that points nowhere counts as
    // existing. With no_link the link must be seen as well, to be refused with ELOOP instead of
    // followed.
    const auto info = info_of(key, path, !(exclusive(mode) || no_link));
    if (info) {
        if (exclusive(mode))
            return fail(EEXIST);
        if (info->kind != FileKind::regular)
            return fail(info->is_directory && !no_link                     ? EISDIR
                        : info->kind == FileKind::symbolic_link && no_link ? ELOOP
                                                                           : EINVAL);
    } else if (!creates(mode)) {
        return info.status();
    } else if (Status parent = parent_exists(key); !parent) {
        return parent;
    }

    // The file being opened is left out: reopening a new file to add more is not another change,
    // and it is told once with its final size.
    settle(key);
    Writes writes;
    if (!info) {
        auto content = std::make_shared<Content>();
        content->modified = std::time(nullptr);
        overlay_[key] = Node{Node::file, std::move(content), path, true, false};
        writes.created = true;
    }
    Node& file = adopt(key, path);
    // Taken before the bytes are dropped below, so it is the size of the old content even when the
    // file is opened emptied.
    writes.size_at_open = file.content->size();
    if (info && truncates(mode)) {
        file.content->bytes.clear();
        file.content->unread_source.reset();
        file.content->unread_size = 0;
        file.content->modified = std::time(nullptr);
        writes.replaced = true;
    }
    return std::make_unique<OverlayFile>(*this, key, file.content, reads(mode), true, appends(mode),
                                         writes);
}

// Both names get the same Content, so a write through one is seen through the other. A new source
// is told under the name it is linked to and stays untold itself: composing a temporary, linking
// it to 5.msg and removing it gives one line, "would create 5.msg (...)".
Status DryRunFileSystem::link(const std::string& from, const std::string& to) {
    const std::string from_key = key_of(from);
    const std::string to_key = key_of(to);
    const auto from_info = info_of(from_key, from, false);
    if (!from_info)
        return from_info.status();
    if (from_info->kind != FileKind::regular)
        return fail(EPERM);
    if (info_of(to_key, to, false))
        return fail(EEXIST);
    if (Status parent = parent_exists(to_key); !parent)
        return parent;
    settle(from_key);
    Node& source = adopt(from_key, from);
    // Keeps the source in the overlay when a handle on it closes without writing.
    source.unchanged = false;
    if (source.untold_new)
        tell("would create " + to + " (" + bytes_text(source.content->size()) + ")");
    else
        tell("would link " + to + " to " + from);
    overlay_[to_key] = Node{Node::file, source.content, to, false, false};
    return {};
}

Status DryRunFileSystem::rename(const std::string& from, const std::string& to) {
    const std::string from_key = key_of(from);
    const std::string to_key = key_of(to);
    const auto from_info = info_of(from_key, from, false);
    if (!from_info)
        return from_info.status();
    // Only files are ever renamed; a folder would need its whole tree.
    if (from_info->is_directory)
        return fail(EXDEV);
    // Renaming a file to itself succeeds and tells nothing, even when the two paths are spelled
    // differently.
    if (from_key == to_key)
        return {};
    const auto to_info = info_of(to_key, to, false);
    if (to_info && to_info->is_directory)
        return fail(EISDIR);
    if (Status parent = parent_exists(to_key); !parent)
        return parent;
    settle(from_key);
    Node& source = adopt(from_key, from);
    // A copy of the pointer keeps the bytes alive while the nodes of both names are replaced or
    // erased below.
    const std::shared_ptr<Content> content = source.content;
    if (source.untold_new)
        tell("would " + std::string(to_info ? "replace " : "create ") + to + " (" +
             bytes_text(content->size()) + ")");
    else
        tell("would rename " + from + " to " + to);
    overlay_[to_key] = Node{Node::file, content, to, false, false};
    // A name that exists underneath needs a removed node, or the old file would show through
    // again. A name known only to the overlay can simply be erased.
    if (base_.link_status(from_key))
        overlay_[from_key] = Node{Node::removed, nullptr, from, false, false};
    else
        overlay_.erase(from_key);
    return {};
}

Status DryRunFileSystem::remove(const std::string& path) {
    const std::string key = key_of(path);
    const auto info = info_of(key, path, false);
    if (!info)
        return info.status();
    if (info->is_directory)
        return fail(EISDIR);
    settle(key);
    const Node* node = node_of(key);
    // A new file that was never told disappears without a line. Leaving it out of settle above is
    // what keeps it untold up to this point.
    if (node == nullptr || !node->untold_new)
        tell("would remove " + path);
    if (base_.link_status(key))
        overlay_[key] = Node{Node::removed, nullptr, path, false, false};
    else
        overlay_.erase(key);
    return {};
}

// Makes one level only: the parent must already exist, in the overlay or underneath. Any entry of
// that name, a symbolic link included, gives EEXIST.
Status DryRunFileSystem::make_directory(const std::string& path) {
    const std::string key = key_of(path);
    if (info_of(key, path, false))
        return fail(EEXIST);
    if (Status parent = parent_exists(key); !parent)
        return parent;
    settle();
    overlay_[key] = Node{Node::directory, nullptr, path, false, false};
    tell("would make directory " + path);
    return {};
}

Result<FileInfo> DryRunFileSystem::stat(const std::string& path) {
    return info_of(key_of(path), path, true);
}

Result<FileInfo> DryRunFileSystem::link_status(const std::string& path) {
    return info_of(key_of(path), path, false);
}

Status DryRunFileSystem::sync_file_system(const std::string&) {
    return {};
}

Result<std::vector<std::string>> DryRunFileSystem::list_directory(const std::string& directory) {
    const std::string key = key_of(directory);
    const auto info = info_of(key, directory, true);
    if (!info)
        return info.status();
    if (!info->is_directory)
        return fail(ENOTDIR);
    std::set<std::string> names;
    // A failure is passed over because the directory may exist in the overlay alone, where its
    // names come entirely from the loop below.
    if (auto listed = base_.list_directory(directory))
        names.insert(listed->begin(), listed->end());
    // The closing slash keeps "/ab" out of the listing of "/a". Keys that share the prefix stand
    // together in the sorted map, so the loop can stop at the first one without it.
    const std::string prefix = key == "/" ? "/" : key + "/";
    for (auto it = overlay_.lower_bound(prefix);
         it != overlay_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
        const std::string name = it->first.substr(prefix.size());
        // Only direct children are listed: for "/a", the key "/a/b" gives "b", while "/a/b/c"
        // leaves "b/c" and is skipped.
        if (name.find('/') != std::string::npos)
            continue;
        if (it->second.kind == Node::removed)
            names.erase(name);
        else
            names.insert(name);
    }
    return std::vector<std::string>(names.begin(), names.end());
}

}  // namespace platform

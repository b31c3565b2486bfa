/*
 * Keeps a directory tree as one flat map from normalised path to entry, where a directory is a
 * mere marker and a file points to shared bytes and a shared modification time. Operations turn a
 * path into a key, look up the entry or its parent, and report failures as errno values. An open
 * handle holds the same shared pointers as the entry, so writes show through all links at once and
 * the bytes outlive a removed name. Locks sit in a set shared with the handles, keyed by the
 * address of the bytes.
 */
#include "testing/memory_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace testkit {
namespace {

using platform::FileInfo;
using platform::FileKind;
using platform::OpenMode;
using platform::Result;
using platform::Status;

bool is_root(const std::string& key) {
    return key.empty() || key == "/";
}

// "f" gives "", "/f" gives "/" and "a/b/f" gives "a/b". Each root is its own parent, so
// parent_exists succeeds for it.
std::string parent_key(const std::string& key) {
    const size_t slash = key.rfind('/');
    if (slash == std::string::npos)
        return "";
    return slash == 0 ? "/" : key.substr(0, slash);
}

std::string name_part(const std::string& key) {
    const size_t slash = key.rfind('/');
    return slash == std::string::npos ? key : key.substr(slash + 1);
}

// Is `key` inside the directory `dir` (at any depth)?
bool is_below(const std::string& key, const std::string& dir) {
    if (dir.empty())
        return !key.empty() && key[0] != '/';
    if (dir == "/")
        return key.size() > 1 && key[0] == '/';
    // The slash after the prefix keeps siblings apart: "ab/c" begins with "a" but is not below it.
    // The size test comes first because it guards the index.
    return key.size() > dir.size() && key.compare(0, dir.size(), dir) == 0 &&
           key[dir.size()] == '/';
}

// A file's identity is its bytes, shared by its hard links.
FileInfo info_of(const std::string& data, const MemoryFileTime& modified) {
    FileInfo info;
    info.size = data.size();
    // The string object stays at one address while its contents grow, and hard links share it, so
    // the address tells files apart as long as they are alive.
    info.inode = reinterpret_cast<uintptr_t>(&data);
    info.modified = modified.seconds;
    info.modified_nanoseconds = modified.nanoseconds;
    return info;
}

// An open handle with its own position and access rights over shared bytes. A null data_ means
// closed: from then on everything but close fails with EBADF.
class MemoryFile final : public platform::File {
public:
    MemoryFile(std::shared_ptr<std::string> data, std::shared_ptr<const MemoryFileTime> modified,
               bool readable, bool writable, bool append,
               std::shared_ptr<std::set<const std::string*>> locked)
        : data_(std::move(data)),
          modified_(std::move(modified)),
          readable_(readable),
          writable_(writable),
          append_(append),
          locked_(std::move(locked)) {}
    ~MemoryFile() override { close(); }

    Result<size_t> read(void* buffer, size_t size) override {
        if (!data_ || !readable_)
            return fail(EBADF);
        if (position_ >= data_->size())
            return size_t{0};
        // The test above keeps this subtraction from wrapping after a seek past the end. Asking
        // for 8 bytes at position 1 of 3 gives 2.
        const size_t n = std::min<uint64_t>(size, data_->size() - position_);
        std::memcpy(buffer, data_->data() + position_, n);
        position_ += n;
        return n;
    }

    Status write(const void* bytes, size_t size) override {
        if (!data_ || !writable_)
            return fail(EBADF);
        // Done at each write, so an earlier seek has no effect and bytes added through other
        // handles are not overwritten.
        if (append_)
            position_ = data_->size();
        if (position_ + size > kMemoryFileLimit)
            return fail(EFBIG);
        // A gap left by a seek is filled with zeros: after "hello", one byte written at 7 makes 8
        // bytes, with zeros at 5 and 6.
        if (data_->size() < position_ + size)
            data_->resize(position_ + size, '\0');
        std::memcpy(data_->data() + position_, bytes, size);
        position_ += size;
        return {};
    }

    Status seek(uint64_t offset) override {
        if (!data_)
            return fail(EBADF);
        position_ = offset;
        return {};
    }

    Result<uint64_t> size() override {
        if (!data_)
            return fail(EBADF);
        return data_->size();
    }

    Status truncate(uint64_t size) override {
        if (!data_ || !writable_)
            return fail(EBADF);
        if (size > kMemoryFileLimit)
            return fail(EFBIG);
        data_->resize(size, '\0');
        return {};
    }

    Status flush() override { return data_ ? Status() : fail(EBADF); }

    Status lock_exclusively() override {
        if (!data_)
            return fail(EBADF);
        // The insertion fails when these bytes are already locked, whichever handle or link was
        // used.
        if (!locked_->insert(data_.get()).second)
            return fail(EWOULDBLOCK);
        holds_lock_ = true;
        return {};
    }

    Result<FileInfo> status() override {
        if (!data_)
            return fail(EBADF);
        return info_of(*data_, *modified_);
    }

    Status close() override {
        // The lock must go before data_ is reset, because that address is its key. The flag keeps
        // a refused handle from freeing another's lock.
        if (holds_lock_)
            locked_->erase(data_.get());
        holds_lock_ = false;
        data_.reset();
        return {};
    }

private:
    static Status fail(int error) { return Status::failure(error); }

    std::shared_ptr<std::string> data_;
    std::shared_ptr<const MemoryFileTime> modified_;
    uint64_t position_ = 0;
    bool readable_;
    bool writable_;
    bool append_;
    // Shared ownership lets a handle that outlives the file system still release its lock.
    std::shared_ptr<std::set<const std::string*>> locked_;
    bool holds_lock_ = false;
};

}  // namespace

// Both roots exist from the start, so top-level names have a parent and add_directory stops
// climbing.
MemoryFileSystem::MemoryFileSystem() {
    entries_[""].directory = true;
    entries_["/"].directory = true;
}

// Locks are not carried over: the copy starts with an empty set of its own.
MemoryFileSystem::MemoryFileSystem(const MemoryFileSystem& other) : platform::FileSystem() {
    // Hard links of the original stay links of one another in the copy.
    std::map<const std::string*, Entry> copies;
    for (const auto& [key, entry] : other.entries_) {
        Entry copy;
        copy.directory = entry.directory;
        if (entry.data) {
            // The old address of the bytes finds their new counterpart. The first name met makes
            // the copies, and later links to the same file reuse them.
            Entry& file = copies[entry.data.get()];
            if (!file.data) {
                file.data = std::make_shared<std::string>(*entry.data);
                file.modified = std::make_shared<MemoryFileTime>(*entry.modified);
            }
            copy.data = file.data;
            copy.modified = file.modified;
        }
        entries_.emplace(key, copy);
    }
}

Status MemoryFileSystem::fail(int error) {
    return Status::failure(error);
}

// Rebuilds the path from the parts that count, so that different spellings meet in one key:
// "./d/../d/f" becomes "d/f" and "/a//b/" becomes "/a/b". Only the text is used, so directories
// passed through need not exist.
Result<std::string> MemoryFileSystem::key_of(const std::string& path) {
    if (path.empty())
        return fail(ENOENT);
    const bool absolute = path[0] == '/';
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            // Going up from the absolute root stays there: "/../f" is "/f", while the relative
            // "../f" fails.
            if (!parts.empty()) {
                parts.pop_back();
            } else if (!absolute)
                return fail(ENOENT);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string key = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            key += '/';
        key += parts[i];
    }
    return key;
}

Status MemoryFileSystem::parent_exists(const std::string& key) {
    const auto parent = entries_.find(parent_key(key));
    if (parent == entries_.end())
        return fail(ENOENT);
    if (!parent->second.directory)
        return fail(ENOTDIR);
    return {};
}

void MemoryFileSystem::add_directory(const std::string& path) {
    const auto key = key_of(path);
    if (!key || is_root(*key))
        return;
    // For "a/b/c" in an empty file system this makes "a", then "a/b", before the entry itself.
    if (!entries_.count(parent_key(*key)))
        add_directory(parent_key(*key));
    entries_[*key].directory = true;
}

void MemoryFileSystem::add_file(const std::string& path, const std::string& data) {
    const auto key = key_of(path);
    if (!key || is_root(*key))
        return;
    add_directory(parent_key(*key));
    // An existing name gets fresh bytes too, so links and open handles of the earlier file keep
    // the old ones.
    entries_[*key] =
        Entry{false, std::make_shared<std::string>(data), std::make_shared<MemoryFileTime>()};
}

bool MemoryFileSystem::set_modified(const std::string& path, MemoryFileTime time) {
    const auto key = key_of(path);
    if (!key)
        return false;
    const auto found = entries_.find(*key);
    if (found == entries_.end() || found->second.directory)
        return false;
    *found->second.modified = time;
    return true;
}

std::optional<std::string> MemoryFileSystem::contents(const std::string& path) const {
    const auto key = const_cast<MemoryFileSystem*>(this)->key_of(path);
    if (!key)
        return std::nullopt;
    const auto found = entries_.find(*key);
    if (found == entries_.end() || found->second.directory)
        return std::nullopt;
    return *found->second.data;
}

// An entry is made or emptied only after the checks on path, parent, kind and existence have
// passed, so a refused open changes nothing.
Result<std::unique_ptr<platform::File>> MemoryFileSystem::open(const std::string& path,
                                                               OpenMode mode) {
    const auto key = key_of(path);
    if (!key)
        return key.status();
    if (Status parent = parent_exists(*key); !parent)
        return parent;
    auto found = entries_.find(*key);
    if (found != entries_.end() && found->second.directory)
        return fail(EISDIR);
    const bool exists = found != entries_.end();
    if (!exists && !platform::creates(mode))
        return fail(ENOENT);
    if (exists && platform::exclusive(mode))
        return fail(EEXIST);
    if (!exists)
        found = entries_
                    .emplace(*key, Entry{false, std::make_shared<std::string>(),
                                         std::make_shared<MemoryFileTime>()})
                    .first;
    // Clearing the shared string, not replacing it, lets links and open handles see the file
    // become empty.
    if (platform::truncates(mode))
        found->second.data->clear();
    // The handle shares the bytes and does not refer to the entry, which may be renamed or removed
    // meanwhile.
    return std::make_unique<MemoryFile>(found->second.data, found->second.modified,
                                        platform::reads(mode), platform::writes(mode),
                                        platform::appends(mode), locked_);
}

Result<MemoryFileSystem::Names> MemoryFileSystem::existing_and_new(const std::string& from,
                                                                   const std::string& to) {
    auto from_key = key_of(from);
    auto to_key = key_of(to);
    if (!from_key)
        return from_key.status();
    if (!to_key)
        return to_key.status();
    const auto source = entries_.find(*from_key);
    if (source == entries_.end())
        return fail(ENOENT);
    if (Status parent = parent_exists(*to_key); !parent)
        return parent;
    // The entry is copied because rename erases the original from the map before storing it under
    // its new name.
    return Names{std::move(*from_key), std::move(*to_key), source->second};
}

Status MemoryFileSystem::link(const std::string& from, const std::string& to) {
    const auto names = existing_and_new(from, to);
    if (!names)
        return names.status();
    if (names->source.directory)
        return fail(EPERM);
    if (entries_.count(names->to))
        return fail(EEXIST);
    entries_[names->to] = names->source;
    return {};
}

// The refusals come before the first change, so a failed rename leaves the tree as it was. A
// target file or empty directory of the same kind is replaced.
Status MemoryFileSystem::rename(const std::string& from, const std::string& to) {
    const auto names = existing_and_new(from, to);
    if (!names)
        return names.status();
    const std::string& from_key = names->from;
    const std::string& to_key = names->to;
    if (is_root(from_key) || is_root(to_key))
        return fail(EBUSY);
    // Without this, renaming a filled directory to itself would end in ENOTEMPTY.
    if (from_key == to_key)
        return {};
    const Entry& moved = names->source;
    const auto target = entries_.find(to_key);
    if (target != entries_.end()) {
        if (target->second.directory != moved.directory)
            return fail(moved.directory ? ENOTDIR : EISDIR);
        if (target->second.directory) {
            for (const auto& [key, entry] : entries_)
                if (is_below(key, to_key))
                    return fail(ENOTEMPTY);
        }
    }
    if (moved.directory && is_below(to_key, from_key))
        return fail(EINVAL);
    std::vector<std::pair<std::string, Entry>> subtree;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (moved.directory && is_below(it->first, from_key)) {
            // Only the front changes: moving "d" to "g" turns "d/e/f" into "g" plus "/e/f".
            subtree.emplace_back(to_key + it->first.substr(from_key.size()), it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    entries_.erase(from_key);
    entries_[to_key] = moved;
    for (auto& [key, entry] : subtree)
        entries_[key] = entry;
    return {};
}

Status MemoryFileSystem::remove(const std::string& path) {
    const auto key = key_of(path);
    if (!key)
        return key.status();
    const auto found = entries_.find(*key);
    if (found == entries_.end())
        return fail(ENOENT);
    if (found->second.directory)
        return fail(EISDIR);
    // Only the name goes; the bytes last until no link or handle holds them.
    entries_.erase(found);
    return {};
}

Status MemoryFileSystem::make_directory(const std::string& path) {
    const auto key = key_of(path);
    if (!key)
        return key.status();
    if (entries_.count(*key))
        return fail(EEXIST);
    if (Status parent = parent_exists(*key); !parent)
        return parent;
    entries_[*key].directory = true;
    return {};
}

Result<FileInfo> MemoryFileSystem::stat(const std::string& path) {
    const auto key = key_of(path);
    if (!key)
        return key.status();
    const auto found = entries_.find(*key);
    if (found == entries_.end())
        return fail(ENOENT);
    if (!found->second.directory)
        return info_of(*found->second.data, *found->second.modified);
    FileInfo info;
    info.kind = FileKind::directory;
    info.is_directory = true;
    return info;
}

Result<FileInfo> MemoryFileSystem::link_status(const std::string& path) {
    return stat(path);
}

// There is nothing to write out, so a path that is not empty is only looked up.
Status MemoryFileSystem::sync_file_system(const std::string& path) {
    if (path.empty())
        return {};
    return stat(path).status();
}

Result<std::vector<std::string>> MemoryFileSystem::list_directory(const std::string& directory) {
    // key_of refuses an empty path, so "." stands in for the current directory.
    const auto key = key_of(directory.empty() ? "." : directory);
    if (!key)
        return key.status();
    const auto found = entries_.find(*key);
    if (found == entries_.end())
        return fail(ENOENT);
    if (!found->second.directory)
        return fail(ENOTDIR);
    std::vector<std::string> names;
    // Directories keep no list of children, so the whole map is scanned. The roots are skipped
    // because each is its own parent and would list itself.
    for (const auto& [entry_key, entry] : entries_)
        if (!is_root(entry_key) && parent_key(entry_key) == *key)
            names.push_back(name_part(entry_key));
    return names;
}

}  // namespace testkit

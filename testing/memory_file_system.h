// A file system held in memory, for the unit tests and the fuzz targets:
// whatever a test or a hostile input makes the programs write stays in the
// process and goes with it, and no test shares a folder with another.
// Directories, hard links, renames and files that stay readable after their
// name is removed behave as on a POSIX disk; there are no symbolic links.
// No clock runs with the writes: a file's modification time is the one a
// test gives it. Files are capped in size so that a seek far out cannot eat
// the memory.
#ifndef VORELIN_TESTING_MEMORY_FILE_SYSTEM_H
#define VORELIN_TESTING_MEMORY_FILE_SYSTEM_H

#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace testkit {

// Larger than anything the fuzz inputs lead to, small enough to keep many.
inline constexpr uint64_t kMemoryFileLimit = 16u << 20;

// When a file held in memory was last modified, shared by its hard links.
struct MemoryFileTime {
    std::time_t seconds = 0;
    long nanoseconds = 0;
};

class MemoryFileSystem final : public platform::FileSystem {
public:
    MemoryFileSystem();
    // A deep copy: files of the copy are its own.
    MemoryFileSystem(const MemoryFileSystem& other);
    MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

    // Set-up: puts a file (and the directories above it) in place.
    void add_file(const std::string& path, const std::string& data);
    void add_directory(const std::string& path);
    // Set-up: the modification time of a file from now on, as `touch`
    // gives it; false when there is no such file.
    bool set_modified(const std::string& path, MemoryFileTime time);
    // The bytes of a file; nothing when there is no such file.
    std::optional<std::string> contents(const std::string& path) const;

    platform::Result<std::unique_ptr<platform::File>> open(const std::string& path,
                                                           platform::OpenMode mode) override;
    platform::Status link(const std::string& from, const std::string& to) override;
    platform::Status rename(const std::string& from, const std::string& to) override;
    platform::Status remove(const std::string& path) override;
    platform::Status make_directory(const std::string& path) override;
    platform::Result<platform::FileInfo> stat(const std::string& path) override;
    platform::Result<platform::FileInfo> link_status(const std::string& path) override;
    platform::Status sync_file_system(const std::string& path) override;
    platform::Result<std::vector<std::string>> list_directory(
        const std::string& directory) override;

private:
    struct Entry {
        bool directory = false;
        std::shared_ptr<std::string> data;         // shared by hard links and open files
        std::shared_ptr<MemoryFileTime> modified;  // shared as the bytes are
    };

    // The key of a path ("a/b", "/a/b", "" for the current directory, "/"
    // for the root); ENOENT for an empty path or one that climbs above
    // where it starts.
    platform::Result<std::string> key_of(const std::string& path);
    // Ok when the directory that would hold `key` exists.
    platform::Status parent_exists(const std::string& key);
    // The two names of a link or a rename: `from` names an entry, `to` is to
    // stand in a directory that exists.
    struct Names {
        std::string from;
        std::string to;
        Entry source;  // what `from` names
    };
    // A failure when either path has no key, `from` is missing or the
    // directory for `to` is.
    platform::Result<Names> existing_and_new(const std::string& from, const std::string& to);
    static platform::Status fail(int error);

    std::map<std::string, Entry> entries_;
    // The files whose lock an open handle holds.
    std::shared_ptr<std::set<const std::string*>> locked_ =
        std::make_shared<std::set<const std::string*>>();
};

}  // namespace testkit

#endif

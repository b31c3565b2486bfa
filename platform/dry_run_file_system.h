// A file system for a run that only shows what it would do. Reads go to the
// file system underneath; every change (a file created, written, appended
// to, renamed, linked or removed, a directory made) is kept in memory
// instead, so that later reads of the same run see it, and is told once as
// a line such as "would create netmail/5.msg (1234 bytes)". Nothing
// underneath is ever changed.
//
// A new file is told once it is closed and something else changes, or when
// the caller asks (before it shows a line of its own, so that the changes
// stand in the order they were made). So a file that the run creates and
// removes again before anything else is changed (a temporary that a new
// file is composed in) is not told; the name it is published under is.
// Syncing is a no-op.
#ifndef VORELIN_PLATFORM_DRY_RUN_FILE_SYSTEM_H
#define VORELIN_PLATFORM_DRY_RUN_FILE_SYSTEM_H

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace platform {

class DryRunFileSystem final : public FileSystem {
public:
    // Each change is handed to `report` as one line without a line end.
    using Report = std::function<void(const std::string& change)>;

    DryRunFileSystem(FileSystem& base, Report report);
    ~DryRunFileSystem() override;

    void set_report(Report report) { report_ = std::move(report); }

    // Tells the new files that are closed and still waiting to be told.
    void tell_waiting_files();

    // How many changes were told.
    size_t changes() const { return changes_; }

    Result<std::unique_ptr<File>> open(const std::string& path, OpenMode mode) override;
    Status link(const std::string& from, const std::string& to) override;
    Status rename(const std::string& from, const std::string& to) override;
    Status remove(const std::string& path) override;
    Status make_directory(const std::string& path) override;
    Result<FileInfo> stat(const std::string& path) override;
    Result<FileInfo> link_status(const std::string& path) override;
    Status sync_file_system(const std::string& path) override;
    Result<std::vector<std::string>> list_directory(const std::string& directory) override;

    // The bytes of a file as the run sees them; shared by every name the
    // file has (a link) and by its open handles.
    struct Content {
        std::string bytes;
        // The file underneath whose bytes come before `bytes`, until they
        // are needed: appending to a large file reads none of it.
        std::optional<std::string> unread_source;
        uint64_t unread_size = 0;
        std::time_t modified = 0;
        long writes = 0;       // how often it was written to
        int open_writers = 0;  // a new file is told once they are done
        bool locked = false;   // an open handle holds its lock
        // The same file underneath, held locked while `locked`.
        std::shared_ptr<File> locked_underneath;

        uint64_t size() const { return unread_size + bytes.size(); }
    };

    // What a path is in the overlay; a path not in it is as underneath.
    struct Node {
        enum Kind { file, directory, removed } kind = file;
        std::shared_ptr<Content> content;  // for a file
        std::string shown;                 // the path as the run first named it
        // Created by this run and not told yet: told when anything else
        // changes, or never when it goes again first.
        bool untold_new = false;
        // Only opened so far: dropped again when its last handle closes
        // without a change, so that reading a folder of messages keeps no
        // copy of them.
        bool unchanged = false;
    };

    // What an open file of the overlay wrote, told when it closes.
    struct Writes {
        bool created = false;   // the handle made the file
        bool replaced = false;  // opened emptied
        uint64_t size_at_open = 0;
        uint64_t lowest_offset = UINT64_MAX;
        uint64_t bytes = 0;
        bool truncated = false;
        bool any() const { return bytes > 0 || truncated || replaced; }
    };
    void closed_file(const std::string& key, const Content& content, const Writes& writes);
    // Reads the bytes of `content` that are still underneath.
    Status load(Content& content);
    // The lock of an open file of the overlay: a file that is underneath
    // too is locked there as well, so that a dry run and a real run see each
    // other's locks.
    Status lock(Content& content, const std::string& key);
    void unlock(Content& content);
    FileInfo info_of(const Content& content) const;

private:
    std::string key_of(const std::string& path) const;
    Node* node_of(const std::string& key);
    // The name the bytes have now: the one they were opened by, or the one
    // a rename gave them meanwhile.
    Node* node_holding(const std::string& key, const Content& content);
    // The file as the run sees it: in the overlay, or underneath (kind
    // file, directory or nothing).
    Result<FileInfo> info_of(const std::string& key, const std::string& path, bool follow);
    Status parent_exists(const std::string& key);
    // Puts a file that is only underneath into the overlay, its bytes
    // unread.
    Node& adopt(const std::string& key, const std::string& path);
    // Tells every untold new file but the one named.
    void settle(const std::string& except_key = "");
    void tell(const std::string& change);
    static Status fail(int error);

    FileSystem& base_;
    Report report_;
    std::map<std::string, Node> overlay_;
    size_t changes_ = 0;
};

}  // namespace platform

#endif

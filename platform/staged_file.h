// A file that appears under its final name only whole. Its bytes go to a
// temporary file in the same folder, are pushed to the disk and closed, and
// only then does the file take its final name: by a link, which fails when
// the name exists (a new file, never overwriting another), or by a rename
// over the old file (a replacement that readers see all at once). A failure
// at any step leaves the final name as it was and removes the temporary.
#ifndef VORELIN_PLATFORM_STAGED_FILE_H
#define VORELIN_PLATFORM_STAGED_FILE_H

#include <memory>
#include <string>
#include <string_view>

#include "platform/file_status.h"
#include "platform/file_system.h"

namespace platform {

class StagedFile {
public:
    // `temporary` is a name in the folder of the final name that no reader
    // of that folder takes for one of its files.
    StagedFile(FileSystem& fs, std::string temporary);
    // Removes the temporary if it is still there.
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    const std::string& temporary() const { return temporary_; }

    // The caller makes the file durable later, together with others
    // (FileSystem::sync_file_system), instead of a flush of its own.
    void defer_flush() { flush_ = false; }

    // Creates the temporary. A file of that name is never touched: the
    // status is then name_taken(), and another StagedFile may try another
    // name.
    FileStatus create();
    FileStatus write(std::string_view bytes);
    // Pushes the bytes to the disk (unless deferred) and closes the temporary.
    FileStatus seal();

    // Gives the sealed file the name `path` unless that name exists
    // (name_taken(): the temporary stays for a try under another name).
    // Once published, the temporary name is dropped.
    FileStatus publish_as(const std::string& path);
    // Renames the sealed file over `path`.
    FileStatus replace(const std::string& path);

    // Removes the temporary; nothing to do once it is gone.
    FileStatus discard();

private:
    FileStatus failure(const Status& failed, const char* operation,
                       const std::string& to = "") const;

    FileSystem& fs_;
    std::string temporary_;
    std::unique_ptr<File> file_;
    bool exists_ = false;  // the temporary is ours and still there
    bool sealed_ = false;
    bool flush_ = true;
};

// When a published file reaches stable storage.
enum class Durability {
    flushed,       // pushed to the disk before it takes its name
    synced_later,  // by the caller, together with others (sync_file_system)
};

// Writes `bytes` as the new file `path` by way of `temporary`. A status
// name_taken() names the name that was taken: the temporary (operation
// "create") or `path` ("link"); either way nothing was written under any
// name, and the caller can try another.
FileStatus publish_file(FileSystem& fs, const std::string& temporary, const std::string& path,
                        std::string_view bytes, Durability durability = Durability::flushed);

// Writes `bytes` over `path` (or as `path` when it is missing) by way of
// `temporary`. On failure the old file stands as it was.
FileStatus replace_file(FileSystem& fs, const std::string& temporary, const std::string& path,
                        std::string_view bytes);

}  // namespace platform

#endif

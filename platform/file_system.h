// The one door to the file system. Every file effect of the programs goes
// through FileSystem, so that tests can swap in a fault-injecting one and
// prove that a failed write never loses or corrupts mail.
#ifndef VORELIN_PLATFORM_FILE_SYSTEM_H
#define VORELIN_PLATFORM_FILE_SYSTEM_H

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"
#include "platform/status.h"

namespace platform {

enum class OpenMode {
    read,              // existing file, reading only
    read_write,        // existing file, reading and writing, not truncated
    create_truncate,   // writing; created if missing, emptied if present
    append,            // writing at the end; created if missing
    create_exclusive,  // writing; fails when the name exists
    // The modes below open only a regular file: they never follow a final
    // symbolic link and never wait on a FIFO or a device; anything but a
    // regular file fails (ELOOP, EINVAL). For files whose name a remote
    // sender or another local user may have planted: messages, packets,
    // JAM bases, lastread.
    read_write_regular,       // as read_write
    read_regular,             // as read
    append_regular,           // as append
    create_truncate_regular,  // as create_truncate
    // As read_regular, but a final symbolic link is followed: for files the
    // sysop names and may keep elsewhere (configuration, scripts,
    // templates, nodelists). A FIFO or a device is still refused.
    read_regular_followed,
};

// What opening in each mode does. Every file system asks these instead of
// keeping its own list of modes, so that a new mode is described once.
// True for the modes whose file can be read.
bool reads(OpenMode mode);
// True for the modes that can change or create a file.
bool writes(OpenMode mode);
// True for the modes that make a missing file; the others need it to exist.
bool creates(OpenMode mode);
// True for the modes that empty a file that exists.
bool truncates(OpenMode mode);
// True for the modes that put every write at the end of the file.
bool appends(OpenMode mode);
// True for the modes that fail when the name exists.
bool exclusive(OpenMode mode);
// True for the modes that open nothing but a regular file, and never wait
// on a FIFO or a device to find out.
bool regular_only(OpenMode mode);
// True for the modes that never follow a final symbolic link.
bool no_final_link(OpenMode mode);

enum class FileKind { regular, directory, symbolic_link, other };

struct FileInfo {
    FileKind kind = FileKind::regular;
    bool is_directory = false;
    uint64_t size = 0;
    std::time_t modified = 0;
    long modified_nanoseconds = 0;  // within the second of `modified`
    // Which file it is: a name that now stands for another file (a log
    // rotated, a script replaced) shows another pair.
    uint64_t device = 0;
    uint64_t inode = 0;
};

// An open file. Reads and writes go straight to the system; callers that
// want speed hand over whole buffers. Every call answers why it failed.
class File {
public:
    virtual ~File() = default;
    // Bytes read (0 at the end).
    virtual Result<size_t> read(void* buffer, size_t size) = 0;
    // Ok only when every byte was written.
    virtual Status write(const void* data, size_t size) = 0;
    virtual Status seek(uint64_t offset) = 0;
    // A read or a write at `offset`, as seek() and read() or write() would
    // do them; a file of the system does each in one call. The file's place
    // afterwards is unspecified.
    virtual Result<size_t> read_at(uint64_t offset, void* buffer, size_t size);
    virtual Status write_at(uint64_t offset, const void* data, size_t size);
    virtual Result<uint64_t> size() = 0;
    // Another program may have changed the file: a size learned before is
    // asked of the system again.
    virtual void may_have_changed() {}
    // Cuts the file to `size` bytes (or lengthens it with zeros).
    virtual Status truncate(uint64_t size) = 0;
    // Pushes written data to the disk.
    virtual Status flush() = 0;
    // Ok when the file closed cleanly; further calls do nothing.
    virtual Status close() = 0;
    // Takes an advisory lock on the file without waiting; it holds until
    // the file is closed, and no other open of the file, in this process or
    // another, gets it meanwhile. EWOULDBLOCK when another holds it.
    virtual Status lock_exclusively() = 0;
    // What the open file is (its device and inode, size, kind), whatever
    // its name has become since.
    virtual Result<FileInfo> status() = 0;
};

// Every call answers with its Status, or with a Result that holds the value
// or the Status of the failure.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual Result<std::unique_ptr<File>> open(const std::string& path, OpenMode mode) = 0;
    // Makes `to` a second name of `from`; fails when `to` exists.
    virtual Status link(const std::string& from, const std::string& to) = 0;
    virtual Status rename(const std::string& from, const std::string& to) = 0;
    virtual Status remove(const std::string& path) = 0;
    // Removes every path; one answer per path, in their order. The base
    // removes them one by one.
    virtual std::vector<Status> remove_each(const std::vector<std::string>& paths);
    virtual Status make_directory(const std::string& path) = 0;
    // Follows symbolic links.
    virtual Result<FileInfo> stat(const std::string& path) = 0;
    // The entry itself: a symbolic link is reported as one.
    virtual Result<FileInfo> link_status(const std::string& path) = 0;
    // The absolute path of an existing entry with every symbolic link and
    // every "." and ".." resolved; a failure when some part of it is
    // missing. The base answers for the file system of the running process.
    virtual Result<std::string> real_path(const std::string& path);
    // Puts everything written to the file system that holds `path` on
    // stable storage: one call makes a whole batch of new files durable.
    virtual Status sync_file_system(const std::string& path) = 0;
    // Names in a directory, "." and ".." left out, in no particular order.
    virtual Result<std::vector<std::string>> list_directory(const std::string& directory) = 0;
    // Ok when this process may write `path`: change the file, or make and
    // remove names in the folder. Only asks, changes nothing. A file system
    // that cannot tell says whether the path exists.
    virtual Status writable(const std::string& path) { return stat(path).status(); }
    // True when calls may come from several threads at once, as the
    // system's calls may. A file system that counts, fakes or records its
    // calls answers false, and is then used from one thread only.
    virtual bool usable_from_any_thread() const { return false; }
};

// The file system of the running process.
FileSystem& posix_file_system();

// Reads a whole file; the failure of the open or the read otherwise.
Result<std::string> read_whole_file(FileSystem& fs, const std::string& path,
                                    OpenMode mode = OpenMode::read_regular_followed);

// Creates or empties `path` and writes `data`; ok only when all of it
// reached the file and the file closed cleanly.
Status write_whole_file(FileSystem& fs, const std::string& path, const std::string& data);

}  // namespace platform

#endif

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "platform/worker_pool.h"

namespace platform {
namespace {

// Removing a file can wait on the disk: a file system that discards freed
// blocks at once (mounted with discard, no journal) waits for each discard.
// Such waits overlap, so a batch of removals is shared among many threads;
// on such a disk 64 remove 10,000 files thirty times as fast as one, and
// more than that gain nothing.
constexpr size_t kRemovalThreads = 64;
constexpr size_t kRemovalsPerThread = 16;
// Removals that take longer than this each are waits on the disk; a
// removal in memory takes a few microseconds.
constexpr size_t kProbeRemovals = 16;
constexpr std::chrono::microseconds kSlowRemoval{40};

// Notes errno in `error` when `ok` is false; passes `ok` on.
bool noted(bool ok, int& error) {
    if (!ok)
        error = errno != 0 ? errno : EIO;
    return ok;
}

class PosixFile final : public File {
public:
    // `known_size` is the size a stat of the new descriptor found, if any.
    PosixFile(int fd, int& error, std::optional<uint64_t> known_size = std::nullopt)
        : fd_(fd), error_(error), known_size_(known_size) {}
    ~PosixFile() override { close(); }

    long read(void* buffer, size_t size) override {
        return read_through(buffer, size, [this](char* into, size_t wanted, size_t) {
            return ::read(fd_, into, wanted);
        });
    }

    bool write(const void* data, size_t size) override {
        return write_through(data, size, [this](const char* from, size_t wanted, size_t) {
            return ::write(fd_, from, wanted);
        });
    }

    long read_at(uint64_t offset, void* buffer, size_t size) override {
        return read_through(buffer, size, [this, offset](char* into, size_t wanted, size_t done) {
            return ::pread(fd_, into, wanted, static_cast<off_t>(offset + done));
        });
    }

    bool write_at(uint64_t offset, const void* data, size_t size) override {
        return write_through(
            data, size, [this, offset](const char* from, size_t wanted, size_t done) {
                return ::pwrite(fd_, from, wanted, static_cast<off_t>(offset + done));
            });
    }

    bool seek(uint64_t offset) override {
        if (fd_ < 0)
            return closed();
        return noted(::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0, error_);
    }

    std::optional<uint64_t> size() override {
        if (fd_ >= 0 && known_size_)
            return known_size_;
        struct stat st;
        if (fd_ < 0 || !noted(::fstat(fd_, &st) == 0, error_))
            return std::nullopt;
        return static_cast<uint64_t>(st.st_size);
    }

    void may_have_changed() override { known_size_.reset(); }

    bool truncate(uint64_t size) override {
        if (fd_ < 0)
            return closed();
        known_size_.reset();
        return noted(::ftruncate(fd_, static_cast<off_t>(size)) == 0, error_);
    }

    bool flush() override {
        if (fd_ < 0)
            return closed();
        return noted(::fdatasync(fd_) == 0, error_);
    }

    bool lock_exclusively() override {
        if (fd_ < 0)
            return closed();
        int rc;
        do
            rc = ::flock(fd_, LOCK_EX | LOCK_NB);
        while (rc != 0 && errno == EINTR);
        return noted(rc == 0, error_);
    }

    std::optional<FileInfo> status() override;

    bool close() override {
        if (fd_ < 0)
            return true;
        const int rc = ::close(fd_);
        fd_ = -1;
        return noted(rc == 0, error_);
    }

private:
    // Any use after close fails the way the system would.
    bool closed() {
        error_ = EBADF;
        return false;
    }

    // Reads until `size` bytes came or the file ended, one `read_some(into,
    // wanted, done)` call at a time; the bytes read, or -1 on an error.
    template <typename ReadSome>
    long read_through(void* buffer, size_t size, ReadSome read_some) {
        if (fd_ < 0) {
            closed();
            return -1;
        }
        size_t done = 0;
        while (done < size) {
            const ssize_t n = read_some(static_cast<char*>(buffer) + done, size - done, done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error_ = errno;
                return -1;
            }
            if (n == 0)
                break;
            done += static_cast<size_t>(n);
        }
        return static_cast<long>(done);
    }

    // Writes all `size` bytes, one `write_some(from, wanted, done)` call at a
    // time; false, with the reason noted, when one fails. A write that takes
    // nothing without an error has hit a full disk.
    template <typename WriteSome>
    bool write_through(const void* data, size_t size, WriteSome write_some) {
        if (fd_ < 0)
            return closed();
        known_size_.reset();
        size_t done = 0;
        while (done < size) {
            const ssize_t n = write_some(static_cast<const char*>(data) + done, size - done, done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                error_ = n < 0 ? errno : ENOSPC;
                return false;
            }
            done += static_cast<size_t>(n);
        }
        return true;
    }

    int fd_;
    int& error_;
    // The size found when the file was opened, until this process changes
    // it: spares a stat for every size() of a file only read or appended to
    // once.
    std::optional<uint64_t> known_size_;
};

FileKind kind_of(mode_t mode) {
    if (S_ISREG(mode))
        return FileKind::regular;
    if (S_ISDIR(mode))
        return FileKind::directory;
    if (S_ISLNK(mode))
        return FileKind::symbolic_link;
    return FileKind::other;
}

FileInfo info_of(const struct stat& st) {
    FileInfo info;
    info.kind = kind_of(st.st_mode);
    info.is_directory = S_ISDIR(st.st_mode);
    info.size = static_cast<uint64_t>(st.st_size);
    info.modified = st.st_mtim.tv_sec;
    info.modified_nanoseconds = st.st_mtim.tv_nsec;
    info.device = static_cast<uint64_t>(st.st_dev);
    info.inode = static_cast<uint64_t>(st.st_ino);
    return info;
}

std::optional<FileInfo> PosixFile::status() {
    struct stat st;
    if (fd_ < 0) {
        closed();
        return std::nullopt;
    }
    if (!noted(::fstat(fd_, &st) == 0, error_))
        return std::nullopt;
    return info_of(st);
}

// A FIFO or device opened without waiting is refused; the size of a regular
// file, nothing otherwise. O_NONBLOCK may stay: it changes nothing for a
// regular file.
std::optional<uint64_t> regular_file_size(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return std::nullopt;
    }
    return static_cast<uint64_t>(st.st_size);
}

int open_flags(OpenMode mode) {
    int flags = !writes(mode) ? O_RDONLY : reads(mode) ? O_RDWR : O_WRONLY;
    if (creates(mode))
        flags |= O_CREAT;
    if (truncates(mode))
        flags |= O_TRUNC;
    if (appends(mode))
        flags |= O_APPEND;
    if (exclusive(mode))
        flags |= O_EXCL;
    // Never waits on a FIFO and never takes a terminal for its own; what
    // opens is then refused unless it is a regular file.
    if (regular_only(mode))
        flags |= O_NONBLOCK | O_NOCTTY;
    if (no_final_link(mode))
        flags |= O_NOFOLLOW;
    return flags;
}

// The threads that share batches of removals, kept for the run. Never
// destroyed: a run that ends while a batch is under way on another thread
// must not take them from under it.
WorkerPool& removal_pool() {
    static WorkerPool& pool = *new WorkerPool(kRemovalThreads - 1);
    return pool;
}

// Removes every `shares`-th path from `first` on, up to `end`, noting each
// failure in the error slot of its path.
void remove_share(const std::vector<std::string>& paths, std::vector<int>& errors, size_t first,
                  size_t shares, size_t end) {
    for (size_t i = first; i < end; i += shares)
        if (::unlink(paths[i].c_str()) != 0)
            errors[i] = errno != 0 ? errno : EIO;
}

// One error number per path (0: removed), in their order. Removals are
// shared among the pool's threads when they wait on the disk.
std::vector<int> shared_removals(const std::vector<std::string>& paths) {
    std::vector<int> errors(paths.size(), 0);
    // The first few, removed here, tell whether removals wait on the disk;
    // where they do not, threads would only cost.
    const size_t probed = std::min(paths.size(), kProbeRemovals);
    const auto started = std::chrono::steady_clock::now();
    remove_share(paths, errors, 0, 1, probed);
    const auto taken = std::chrono::steady_clock::now() - started;
    const size_t left = paths.size() - probed;
    const bool waits = taken >= kSlowRemoval * static_cast<long>(probed);
    const size_t shares =
        waits ? std::clamp<size_t>(left / kRemovalsPerThread, 1, kRemovalThreads) : 1;
    if (shares == 1) {
        remove_share(paths, errors, probed, 1, paths.size());
        return errors;
    }
    removal_pool().run(shares, [&](size_t share) {
        remove_share(paths, errors, probed + share, shares, paths.size());
    });
    return errors;
}

class PosixFileSystem final : public FileSystem {
public:
    int last_error() const override { return error_; }

    std::unique_ptr<File> open(const std::string& path, OpenMode mode) override {
        if (path.empty()) {
            error_ = ENOENT;
            return nullptr;
        }
        const int fd = ::open(path.c_str(), open_flags(mode) | O_CLOEXEC, 0666);
        if (!noted(fd >= 0, error_))
            return nullptr;
        if (!regular_only(mode))
            return std::make_unique<PosixFile>(fd, error_);
        const std::optional<uint64_t> size = regular_file_size(fd);
        if (!noted(size.has_value(), error_)) {
            ::close(fd);
            return nullptr;
        }
        return std::make_unique<PosixFile>(fd, error_, size);
    }

    std::unique_ptr<File> open_and_read(const std::string& path, OpenMode mode, void* buffer,
                                        size_t size, long& got) override {
        if (!regular_only(mode) || !reads(mode) || size == 0)
            return FileSystem::open_and_read(path, mode, buffer, size, got);
        if (path.empty()) {
            error_ = ENOENT;
            return nullptr;
        }
        const int fd = ::open(path.c_str(), open_flags(mode) | O_CLOEXEC, 0666);
        if (!noted(fd >= 0, error_))
            return nullptr;
        ssize_t n;
        do
            n = ::pread(fd, buffer, size, 0);
        while (n < 0 && errno == EINTR);
        const int read_error = n < 0 ? errno : 0;
        // A FIFO or a terminal has no place to read at: refused at once,
        // its bytes neither waited for nor taken.
        if (read_error == ESPIPE) {
            ::close(fd);
            error_ = EINVAL;
            return nullptr;
        }
        // A regular file that gave fewer bytes than asked has ended there.
        // A device might too, but only the administrator can make one; a
        // file that reads nothing, fills the buffer or fails to read is
        // asked of the system what it is.
        if (n > 0 && static_cast<size_t>(n) < size) {
            got = static_cast<long>(n);
            return std::make_unique<PosixFile>(fd, error_, static_cast<uint64_t>(n));
        }
        const std::optional<uint64_t> file_size = regular_file_size(fd);
        if (!noted(file_size.has_value(), error_)) {
            ::close(fd);
            return nullptr;
        }
        got = static_cast<long>(n);
        if (read_error != 0)
            error_ = read_error;
        return std::make_unique<PosixFile>(fd, error_, file_size);
    }

    bool link(const std::string& from, const std::string& to) override {
        return noted(::link(from.c_str(), to.c_str()) == 0, error_);
    }

    bool rename(const std::string& from, const std::string& to) override {
        return noted(::rename(from.c_str(), to.c_str()) == 0, error_);
    }

    // Linux refuses to unlink a directory with EISDIR by itself.
    bool remove(const std::string& path) override {
        return noted(::unlink(path.c_str()) == 0, error_);
    }

    std::vector<int> remove_each(const std::vector<std::string>& paths) override {
        std::vector<int> errors = shared_removals(paths);
        for (const int error : errors)
            if (error != 0)
                error_ = error;
        return errors;
    }

    bool usable_from_any_thread() const override { return true; }

    bool make_directory(const std::string& path) override {
        return noted(::mkdir(path.c_str(), 0777) == 0, error_);
    }

    std::optional<FileInfo> stat(const std::string& path) override {
        struct stat st;
        if (path.empty()) {
            error_ = ENOENT;
            return std::nullopt;
        }
        if (!noted(::stat(path.c_str(), &st) == 0, error_))
            return std::nullopt;
        return info_of(st);
    }

    std::optional<FileInfo> link_status(const std::string& path) override {
        struct stat st;
        if (path.empty()) {
            error_ = ENOENT;
            return std::nullopt;
        }
        if (!noted(::lstat(path.c_str(), &st) == 0, error_))
            return std::nullopt;
        return info_of(st);
    }

    bool sync_file_system(const std::string& path) override {
        const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (!noted(fd >= 0, error_))
            return false;
        const bool synced = noted(::syncfs(fd) == 0, error_);
        ::close(fd);
        return synced;
    }

    std::optional<std::vector<std::string>> list_directory(const std::string& directory) override {
        DIR* dir = ::opendir(directory.c_str());
        if (!noted(dir != nullptr, error_))
            return std::nullopt;
        std::vector<std::string> names;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
        return names;
    }

    bool writable(const std::string& path) override {
        if (path.empty()) {
            error_ = ENOENT;
            return false;
        }
        // The effective ids decide, as they do for the writes themselves.
        return noted(::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0, error_);
    }

private:
    // Each thread has its own, as it has its own errno.
    static thread_local int error_;
};

thread_local int PosixFileSystem::error_ = 0;

}  // namespace

std::optional<std::string> FileSystem::real_path(const std::string& path) {
    if (path.empty())
        return std::nullopt;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return std::nullopt;
    std::string result = resolved;
    std::free(resolved);
    return result;
}

FileSystem& posix_file_system() {
    static PosixFileSystem fs;
    return fs;
}

}  // namespace platform

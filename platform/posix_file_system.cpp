#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/file_system.h"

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

// Ok, or the errno of the system call that has just failed.
Status checked(bool ok) {
    return ok ? Status() : Status::from_errno();
}

// What a call on a closed file answers, as the system would.
Status closed() {
    return Status::failure(EBADF);
}

class PosixFile final : public File {
public:
    // `known_size` is the size a stat of the new descriptor found, if any.
    explicit PosixFile(int fd, std::optional<uint64_t> known_size = std::nullopt)
        : fd_(fd), known_size_(known_size) {}
    ~PosixFile() override { close(); }

    Result<size_t> read(void* buffer, size_t size) override {
        return read_through(buffer, size, [this](char* into, size_t wanted, size_t) {
            return ::read(fd_, into, wanted);
        });
    }

    Status write(const void* data, size_t size) override {
        return write_through(data, size, [this](const char* from, size_t wanted, size_t) {
            return ::write(fd_, from, wanted);
        });
    }

    Result<size_t> read_at(uint64_t offset, void* buffer, size_t size) override {
        return read_through(buffer, size, [this, offset](char* into, size_t wanted, size_t done) {
            return ::pread(fd_, into, wanted, static_cast<off_t>(offset + done));
        });
    }

    Status write_at(uint64_t offset, const void* data, size_t size) override {
        return write_through(
            data, size, [this, offset](const char* from, size_t wanted, size_t done) {
                return ::pwrite(fd_, from, wanted, static_cast<off_t>(offset + done));
            });
    }

    Status seek(uint64_t offset) override {
        if (fd_ < 0)
            return closed();
        return checked(::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0);
    }

    Result<uint64_t> size() override {
        if (fd_ < 0)
            return closed();
        if (known_size_)
            return *known_size_;
        struct stat st;
        if (::fstat(fd_, &st) != 0)
            return Status::from_errno();
        return static_cast<uint64_t>(st.st_size);
    }

    void may_have_changed() override { known_size_.reset(); }

    Status truncate(uint64_t size) override {
        if (fd_ < 0)
            return closed();
        known_size_.reset();
        return checked(::ftruncate(fd_, static_cast<off_t>(size)) == 0);
    }

    Status flush() override {
        if (fd_ < 0)
            return closed();
        return checked(::fdatasync(fd_) == 0);
    }

    Status lock_exclusively() override {
        if (fd_ < 0)
            return closed();
        int rc;
        do
            rc = ::flock(fd_, LOCK_EX | LOCK_NB);
        while (rc != 0 && errno == EINTR);
        return checked(rc == 0);
    }

    Result<FileInfo> status() override;

    Status close() override {
        if (fd_ < 0)
            return {};
        const int rc = ::close(fd_);
        fd_ = -1;
        return checked(rc == 0);
    }

private:
    // Reads until `size` bytes came or the file ended, one `read_some(into,
    // wanted, done)` call at a time; the bytes read.
    template <typename ReadSome>
    Result<size_t> read_through(void* buffer, size_t size, ReadSome read_some) {
        if (fd_ < 0)
            return closed();
        size_t done = 0;
        while (done < size) {
            const ssize_t n = read_some(static_cast<char*>(buffer) + done, size - done, done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return Status::from_errno();
            if (n == 0)
                break;
            done += static_cast<size_t>(n);
        }
        return done;
    }

    // Writes all `size` bytes, one `write_some(from, wanted, done)` call at a
    // time; the reason when one fails. A write that takes nothing without
    // an error has hit a full disk.
    template <typename WriteSome>
    Status write_through(const void* data, size_t size, WriteSome write_some) {
        if (fd_ < 0)
            return closed();
        known_size_.reset();
        size_t done = 0;
        while (done < size) {
            const ssize_t n = write_some(static_cast<const char*>(data) + done, size - done, done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n < 0 ? Status::from_errno() : Status::failure(ENOSPC);
            done += static_cast<size_t>(n);
        }
        return {};
    }

    int fd_;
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

Result<FileInfo> PosixFile::status() {
    struct stat st;
    if (fd_ < 0)
        return closed();
    if (::fstat(fd_, &st) != 0)
        return Status::from_errno();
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

// Removes a batch of files on threads of its own, a share each. A thread
// that cannot be started leaves its share to the thread that asked, at once.
class SharedRemovals {
public:
    explicit SharedRemovals(const std::vector<std::string>& paths)
        : paths_(paths), answers_(paths_.size()) {
        // The first few, removed here, tell whether removals wait on the
        // disk; where they do not, threads would only cost.
        first_shared_ = std::min(paths_.size(), kProbeRemovals);
        const auto started = std::chrono::steady_clock::now();
        remove_share(0, 1, first_shared_);
        const auto taken = std::chrono::steady_clock::now() - started;
        const size_t left = paths_.size() - first_shared_;
        const bool waits = taken >= kSlowRemoval * static_cast<long>(first_shared_);
        const size_t shares =
            waits ? std::clamp<size_t>(left / kRemovalsPerThread, 1, kRemovalThreads) : 1;
        size_t share = 0;
        try {
            for (; shares > 1 && share < shares; ++share)
                threads_.emplace_back([this, share, shares] {
                    remove_share(first_shared_ + share, shares, paths_.size());
                });
        } catch (const std::system_error&) {
        }
        for (; share < shares; ++share)
            remove_share(first_shared_ + share, shares, paths_.size());
    }

    ~SharedRemovals() { join(); }
    SharedRemovals(const SharedRemovals&) = delete;
    SharedRemovals& operator=(const SharedRemovals&) = delete;

    // One answer per path, in their order, once every share is done.
    std::vector<Status> wait() {
        join();
        return answers_;
    }

private:
    // Every `shares`-th path from `first` on, up to `end`; each thread
    // writes only the answers of its own paths.
    void remove_share(size_t first, size_t shares, size_t end) {
        for (size_t i = first; i < end; i += shares)
            answers_[i] = checked(::unlink(paths_[i].c_str()) == 0);
    }

    void join() {
        for (std::thread& thread : threads_)
            thread.join();
        threads_.clear();
    }

    const std::vector<std::string>& paths_;
    size_t first_shared_ = 0;  // the paths before it were removed at once
    std::vector<Status> answers_;
    std::vector<std::thread> threads_;
};

class PosixFileSystem final : public FileSystem {
public:
    Result<std::unique_ptr<File>> open(const std::string& path, OpenMode mode) override {
        if (path.empty())
            return Status::failure(ENOENT);
        const int fd = ::open(path.c_str(), open_flags(mode) | O_CLOEXEC, 0666);
        if (fd < 0)
            return Status::from_errno();
        if (!regular_only(mode))
            return std::make_unique<PosixFile>(fd);
        const std::optional<uint64_t> size = regular_file_size(fd);
        if (!size) {
            const Status refused = Status::from_errno();
            ::close(fd);
            return refused;
        }
        return std::make_unique<PosixFile>(fd, size);
    }

    Status link(const std::string& from, const std::string& to) override {
        return checked(::link(from.c_str(), to.c_str()) == 0);
    }

    Status rename(const std::string& from, const std::string& to) override {
        return checked(::rename(from.c_str(), to.c_str()) == 0);
    }

    // Linux refuses to unlink a directory with EISDIR by itself.
    Status remove(const std::string& path) override { return checked(::unlink(path.c_str()) == 0); }

    std::vector<Status> remove_each(const std::vector<std::string>& paths) override {
        return SharedRemovals(paths).wait();
    }

    bool usable_from_any_thread() const override { return true; }

    Status make_directory(const std::string& path) override {
        return checked(::mkdir(path.c_str(), 0777) == 0);
    }

    Result<FileInfo> stat(const std::string& path) override {
        struct stat st;
        if (path.empty())
            return Status::failure(ENOENT);
        if (::stat(path.c_str(), &st) != 0)
            return Status::from_errno();
        return info_of(st);
    }

    Result<FileInfo> link_status(const std::string& path) override {
        struct stat st;
        if (path.empty())
            return Status::failure(ENOENT);
        if (::lstat(path.c_str(), &st) != 0)
            return Status::from_errno();
        return info_of(st);
    }

    Status sync_file_system(const std::string& path) override {
        const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            return Status::from_errno();
        const Status synced = checked(::syncfs(fd) == 0);
        ::close(fd);
        return synced;
    }

    Result<std::vector<std::string>> list_directory(const std::string& directory) override {
        DIR* dir = ::opendir(directory.c_str());
        if (dir == nullptr)
            return Status::from_errno();
        std::vector<std::string> names;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
        return names;
    }

    Status writable(const std::string& path) override {
        if (path.empty())
            return Status::failure(ENOENT);
        // The effective ids decide, as they do for the writes themselves.
        return checked(::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0);
    }
};

}  // namespace

Result<std::string> FileSystem::real_path(const std::string& path) {
    if (path.empty())
        return Status::failure(ENOENT);
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return Status::from_errno();
    std::string result = resolved;
    std::free(resolved);
    return result;
}

FileSystem& posix_file_system() {
    static PosixFileSystem fs;
    return fs;
}

}  // namespace platform

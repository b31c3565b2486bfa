#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "platform/file_system.h"

namespace platform {
namespace {

// Removing a file can wait on the disk (a file system mounted with discard
// waits for the blocks to be released), and such waits overlap: a batch of
// removals is shared among a few threads.
constexpr size_t kRemovalThreads = 4;
constexpr size_t kRemovalsPerThread = 64;

// Notes errno in `error` when `ok` is false; passes `ok` on.
bool noted(bool ok, int& error) {
    if (!ok)
        error = errno != 0 ? errno : EIO;
    return ok;
}

class PosixFile final : public File {
public:
    PosixFile(int fd, int& error) : fd_(fd), error_(error) {}
    ~PosixFile() override { close(); }

    long read(void* buffer, size_t size) override {
        if (fd_ < 0) {
            closed();
            return -1;
        }
        size_t done = 0;
        while (done < size) {
            const ssize_t n = ::read(fd_, static_cast<char*>(buffer) + done, size - done);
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

    bool write(const void* data, size_t size) override {
        if (fd_ < 0)
            return closed();
        size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd_, static_cast<const char*>(data) + done, size - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // A write that takes nothing without an error has hit a full disk.
                error_ = n < 0 ? errno : ENOSPC;
                return false;
            }
            done += static_cast<size_t>(n);
        }
        return true;
    }

    bool seek(uint64_t offset) override {
        if (fd_ < 0)
            return closed();
        return noted(::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0, error_);
    }

    std::optional<uint64_t> size() override {
        struct stat st;
        if (fd_ < 0 || !noted(::fstat(fd_, &st) == 0, error_))
            return std::nullopt;
        return static_cast<uint64_t>(st.st_size);
    }

    bool truncate(uint64_t size) override {
        if (fd_ < 0)
            return closed();
        return noted(::ftruncate(fd_, static_cast<off_t>(size)) == 0, error_);
    }

    bool flush() override {
        if (fd_ < 0)
            return closed();
        return noted(::fdatasync(fd_) == 0, error_);
    }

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

    int fd_;
    int& error_;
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

// A FIFO or device opened without waiting is refused; a regular file is
// read and written as usual.
bool regular_and_blocking(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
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
    // Refuses a final link and never waits on a FIFO; what opens is then
    // refused unless it is a regular file.
    if (regular_only(mode))
        flags |= O_NOFOLLOW | O_NONBLOCK;
    return flags;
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
        if (regular_only(mode) && !noted(regular_and_blocking(fd), error_)) {
            ::close(fd);
            return nullptr;
        }
        return std::make_unique<PosixFile>(fd, error_);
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

    std::vector<bool> remove_each(const std::vector<std::string>& paths) override {
        std::vector<int> errors(paths.size(), 0);
        const size_t strides =
            std::clamp<size_t>(paths.size() / kRemovalsPerThread, 1, kRemovalThreads);
        auto remove_stride = [&](size_t first) {
            for (size_t i = first; i < paths.size(); i += strides)
                if (::unlink(paths[i].c_str()) != 0)
                    errors[i] = errno != 0 ? errno : EIO;
        };
        std::vector<std::thread> threads;
        size_t stride = 1;
        try {
            for (; stride < strides; ++stride)
                threads.emplace_back(remove_stride, stride);
        } catch (const std::system_error&) {
            // No thread to spare: this one takes the strides left over.
        }
        remove_stride(0);
        for (size_t left = stride; left < strides; ++left)
            remove_stride(left);
        for (std::thread& thread : threads)
            thread.join();
        std::vector<bool> removed(paths.size());
        for (size_t i = 0; i < paths.size(); ++i) {
            removed[i] = errors[i] == 0;
            if (errors[i] != 0)
                error_ = errors[i];
        }
        return removed;
    }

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
    int error_ = 0;
};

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

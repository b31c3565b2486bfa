#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_system.h"

namespace platform {
namespace {

class PosixFile final : public File {
public:
    explicit PosixFile(int fd) : fd_(fd) {}
    ~PosixFile() override { close(); }

    long read(void* buffer, size_t size) override {
        if (fd_ < 0)
            return -1;
        size_t done = 0;
        while (done < size) {
            const ssize_t n = ::read(fd_, static_cast<char*>(buffer) + done, size - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return -1;
            if (n == 0)
                break;
            done += static_cast<size_t>(n);
        }
        return static_cast<long>(done);
    }

    bool write(const void* data, size_t size) override {
        if (fd_ < 0)
            return false;
        size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd_, static_cast<const char*>(data) + done, size - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

    bool seek(uint64_t offset) override {
        return fd_ >= 0 && ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
    }

    std::optional<uint64_t> size() override {
        struct stat st;
        if (fd_ < 0 || ::fstat(fd_, &st) != 0)
            return std::nullopt;
        return static_cast<uint64_t>(st.st_size);
    }

    bool flush() override { return fd_ >= 0 && ::fdatasync(fd_) == 0; }

    bool close() override {
        if (fd_ < 0)
            return true;
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0;
    }

private:
    int fd_;
};

int open_flags(OpenMode mode) {
    switch (mode) {
        case OpenMode::read:
            return O_RDONLY;
        case OpenMode::read_write:
            return O_RDWR;
        case OpenMode::create_truncate:
            return O_WRONLY | O_CREAT | O_TRUNC;
        case OpenMode::append:
            return O_WRONLY | O_CREAT | O_APPEND;
        case OpenMode::create_exclusive:
            return O_WRONLY | O_CREAT | O_EXCL;
    }
    return O_RDONLY;
}

class PosixFileSystem final : public FileSystem {
public:
    std::unique_ptr<File> open(const std::string& path, OpenMode mode) override {
        if (path.empty())
            return nullptr;
        const int fd = ::open(path.c_str(), open_flags(mode) | O_CLOEXEC, 0666);
        if (fd < 0)
            return nullptr;
        return std::make_unique<PosixFile>(fd);
    }

    bool link(const std::string& from, const std::string& to) override {
        return ::link(from.c_str(), to.c_str()) == 0;
    }

    bool rename(const std::string& from, const std::string& to) override {
        return ::rename(from.c_str(), to.c_str()) == 0;
    }

    bool remove(const std::string& path) override {
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return false;
        return ::unlink(path.c_str()) == 0;
    }

    bool make_directory(const std::string& path) override {
        return ::mkdir(path.c_str(), 0777) == 0;
    }

    std::optional<FileInfo> stat(const std::string& path) override {
        struct stat st;
        if (path.empty() || ::stat(path.c_str(), &st) != 0)
            return std::nullopt;
        FileInfo info;
        info.is_directory = S_ISDIR(st.st_mode);
        info.size = static_cast<uint64_t>(st.st_size);
        info.modified = st.st_mtime;
        return info;
    }

    std::optional<std::vector<std::string>> list_directory(const std::string& directory) override {
        DIR* dir = ::opendir(directory.c_str());
        if (dir == nullptr)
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
};

}  // namespace

FileSystem& posix_file_system() {
    static PosixFileSystem fs;
    return fs;
}

}  // namespace platform

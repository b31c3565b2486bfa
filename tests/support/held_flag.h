// A busy flag that a running program holds: the file, open and locked by
// this test process for as long as the object lives, as a run of the suite
// holds vorelin.bsy.
#ifndef VORELIN_TESTS_SUPPORT_HELD_FLAG_H
#define VORELIN_TESTS_SUPPORT_HELD_FLAG_H

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace testsupport {

class HeldFlag {
public:
    explicit HeldFlag(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) != 0)
            throw std::runtime_error("cannot hold " + path.string());
    }
    ~HeldFlag() { ::close(fd_); }
    HeldFlag(const HeldFlag&) = delete;
    HeldFlag& operator=(const HeldFlag&) = delete;

private:
    int fd_;
};

}  // namespace testsupport

#endif

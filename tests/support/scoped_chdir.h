// Changes the current directory for the life of the object: the programs
// open their own files by bare names.
#ifndef VORELIN_TESTS_SUPPORT_SCOPED_CHDIR_H
#define VORELIN_TESTS_SUPPORT_SCOPED_CHDIR_H

#include <filesystem>

namespace testsupport {

class ScopedChdir {
public:
    explicit ScopedChdir(const std::filesystem::path& dir)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~ScopedChdir() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

}  // namespace testsupport

#endif

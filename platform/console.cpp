/*
 * Provides the two process-wide consoles over the C library's output streams. Whether standard
 * output is a terminal, and whether both streams end in the same place, is found out once, at the
 * first call of standard_output(), so a later redirection goes unnoticed.
 */
#include "platform/console.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace platform {
namespace {

// Device and inode together identify a file, so "2>&1" gives true. A descriptor that fstat cannot
// query gives false.
bool same_file(int a, int b) {
    struct stat sa;
    struct stat sb;
    return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

class StandardOutput final : public Console {
public:
    StandardOutput()
        : terminal_(isatty(STDOUT_FILENO) == 1),
          one_stream_(same_file(STDOUT_FILENO, STDERR_FILENO)) {}
    void write(std::string_view text) override {
        std::fwrite(text.data(), 1, text.size(), stdout);
        // A person at a terminal sees each progress step; a pipe gets it whole.
        if (terminal_)
            std::fflush(stdout);
    }
    void write_error(std::string_view text) override {
        // Buffered output goes out first, or the error could appear ahead of text written before
        // it.
        std::fflush(stdout);
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
    bool is_terminal() const override { return terminal_; }
    bool errors_reach_console() const override { return one_stream_; }

private:
    bool terminal_;
    bool one_stream_;
};

class StandardError final : public Console {
public:
    void write(std::string_view text) override {
        std::fflush(stdout);  // keep the order the two streams were written in
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
    // The inherited write_error() calls write(), so both kinds of text take the same way.
    bool errors_reach_console() const override { return true; }
};

}  // namespace

Console& standard_error() {
    static StandardError err;
    return err;
}

Console& standard_output() {
    static StandardOutput out;
    return out;
}

}  // namespace platform

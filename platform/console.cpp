#include "platform/console.h"

#include <unistd.h>

#include <cstdio>

namespace platform {
namespace {

class StandardOutput final : public Console {
public:
    StandardOutput() : terminal_(isatty(STDOUT_FILENO) == 1) {}
    void write(std::string_view text) override {
        std::fwrite(text.data(), 1, text.size(), stdout);
        // A person at a terminal sees each progress step; a pipe gets it whole.
        if (terminal_)
            std::fflush(stdout);
    }
    void write_error(std::string_view text) override {
        std::fflush(stdout);
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
    bool is_terminal() const override { return terminal_; }

private:
    bool terminal_;
};

class StandardError final : public Console {
public:
    void write(std::string_view text) override {
        std::fflush(stdout);  // keep the order the two streams were written in
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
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

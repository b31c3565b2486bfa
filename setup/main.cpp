// vorelincfg: the setup tool that writes the tracker's binary configuration.
#include <cstdio>

#include "setup/vorelincfg.h"

namespace {

class StandardError final : public platform::Console {
public:
    void write(std::string_view text) override {
        std::fflush(stdout);  // keep the order the two streams were written in
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    StandardError errors;
    const int code = run_vorelincfg(platform::process_env(), errors, args);
    std::fflush(stdout);
    return code;
}

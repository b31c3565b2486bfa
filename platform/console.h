// Where the programs print: standard output in real runs, a string in tests
// (testing/string_console.h).
#ifndef VORELIN_PLATFORM_CONSOLE_H
#define VORELIN_PLATFORM_CONSOLE_H

#include <string>
#include <string_view>

namespace platform {

class Console {
public:
    virtual ~Console() = default;
    virtual void write(std::string_view text) = 0;
    // Standard error: what must reach the sysop even when the output goes
    // nowhere (cron mails it).
    virtual void write_error(std::string_view text) { write(text); }
    // True when a person watches: progress lines are worth their cost.
    virtual bool is_terminal() const { return false; }
    // True when standard error ends where `write` writes (one terminal, or
    // one file or pipe for both): what the console showed is seen there.
    virtual bool errors_reach_console() const { return false; }
};

Console& standard_output();
// Both its streams go to standard error.
Console& standard_error();

}  // namespace platform

#endif

// Where the programs print: standard output in real runs, a string in tests.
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

class StringConsole final : public Console {
public:
    // Tests set it to stand for a console whose errors go the same way.
    bool one_stream = false;
    bool errors_reach_console() const override { return one_stream; }
    void write(std::string_view text) override { text_ += text; }
    void write_error(std::string_view text) override { error_text_ += text; }
    const std::string& text() const { return text_; }
    const std::string& error_text() const { return error_text_; }

private:
    std::string text_;
    std::string error_text_;
};

}  // namespace platform

#endif

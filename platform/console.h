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
    // True when a person watches: progress lines are worth their cost.
    virtual bool is_terminal() const { return false; }
};

Console& standard_output();

class StringConsole final : public Console {
public:
    void write(std::string_view text) override { text_ += text; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace platform

#endif

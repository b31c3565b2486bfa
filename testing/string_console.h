// A console kept in two strings, so that a test reads what a run showed on
// its output and on its errors.
#ifndef VORELIN_TESTING_STRING_CONSOLE_H
#define VORELIN_TESTING_STRING_CONSOLE_H

#include <string>
#include <string_view>

#include "platform/console.h"

namespace testkit {

class StringConsole final : public platform::Console {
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

}  // namespace testkit

#endif

#include "indextools/compiler/progress_console.h"

#include <gtest/gtest.h>

namespace {

// A console that says a person is watching.
class TerminalConsole final : public platform::Console {
public:
    void write(std::string_view text) override { text_ += text; }
    bool is_terminal() const override { return true; }
    std::string text_;
};

void show_sample(ProgressConsole& console) {
    console.print("Compiling nodelist : a\n");
    console.show_record({2, 0, 0, 0});
    console.show_record({2, 450, 101, 0});
    console.print("Unknown nodelist prefix : Boss\n");
    console.show_record({65535, 4464, 7, 0});
    console.print("\n");
    console.print("\n");
}

TEST(ProgressConsole, ATerminalSeesEveryRecord) {
    TerminalConsole terminal;
    ProgressConsole console(terminal);
    show_sample(console);
    EXPECT_EQ(terminal.text_,
              "Compiling nodelist : a\n"
              "\rAdding to Index : Zone:0002 Net:0000 Node:00000"
              "\rAdding to Index : Zone:0002 Net:0450 Node:00101"
              "Unknown nodelist prefix : Boss\n"
              "\rAdding to Index : Zone:65535 Net:4464 Node:00007"
              "\n\n");
}

TEST(ProgressConsole, OtherwiseOnlyTheLineThatStaysVisible) {
    platform::StringConsole file;
    ProgressConsole console(file);
    show_sample(console);
    EXPECT_EQ(file.text(),
              "Compiling nodelist : a\n"
              "\rAdding to Index : Zone:0002 Net:0450 Node:00101"
              "Unknown nodelist prefix : Boss\n"
              "\rAdding to Index : Zone:65535 Net:4464 Node:00007"
              "\n\n");
}

}  // namespace

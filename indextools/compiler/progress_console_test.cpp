/*
 * Pins down, byte for byte, the text that a ProgressConsole passes to the console behind it, and
 * how many writes carry it. The sample run goes through a terminal and a string console, and both
 * must receive the same text. Where records come last, the ProgressConsole is destroyed before the
 * result is read, because that is what brings out lines still held back.
 */
#include "indextools/compiler/progress_console.h"

#include <gtest/gtest.h>

#include "testing/string_console.h"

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

// Zone and net are padded to four digits and node to five, as a minimum: net 450 shows as 0450,
// while zone 65535 keeps its five digits.
const char kSampleText[] =
    "Compiling nodelist : a\n"
    "\rAdding to Index : Zone:0002 Net:0000 Node:00000"
    "\rAdding to Index : Zone:0002 Net:0450 Node:00101"
    "Unknown nodelist prefix : Boss\n"
    "\rAdding to Index : Zone:65535 Net:4464 Node:00007"
    "\n\n";

// A pipe or a file gets every record's line too, not only the last one.
TEST(ProgressConsole, EveryRecordIsShownWhateverTheOutput) {
    TerminalConsole terminal;
    testkit::StringConsole file;
    for (platform::Console* out :
         {static_cast<platform::Console*>(&terminal), static_cast<platform::Console*>(&file)}) {
        ProgressConsole console(*out);
        show_sample(console);
    }
    EXPECT_EQ(terminal.text_, kSampleText);
    EXPECT_EQ(file.text(), kSampleText);
}

TEST(ProgressConsole, ATextOfItsOwnEndsTheProgressLineFirst) {
    testkit::StringConsole out;
    ProgressConsole console(out);
    console.print_on_its_own_line("first\n");
    console.show_record({2, 5020, 9, 0});
    // The record above left its line open, so a line break goes out before "own". None is added
    // before "next", nor before "after", where the printed "\n" has already ended the line.
    console.print_on_its_own_line("own\n");
    console.print_on_its_own_line("next\n");
    console.show_record({2, 5020, 9, 0});
    console.print("\n");
    console.print_on_its_own_line("after\n");
    EXPECT_EQ(out.text(),
              "first\n"
              "\rAdding to Index : Zone:0002 Net:5020 Node:00009\n"
              "own\nnext\n"
              "\rAdding to Index : Zone:0002 Net:5020 Node:00009\n"
              "after\n");
}

// Thousands of lines go out in a few large writes, and none is lost when
// the run ends without a text after them.
TEST(ProgressConsole, LinesAreGatheredIntoLargeWrites) {
    struct CountingConsole final : platform::Console {
        void write(std::string_view text) override {
            text_ += text;
            ++writes;
        }
        std::string text_;
        int writes = 0;
    } out;
    {
        ProgressConsole console(out);
        for (uint16_t node = 0; node < 10000; ++node)
            console.show_record({2, 5020, node, 0});
    }
    // 480000 bytes in fewer than 200 writes means more than 2400 bytes a write on average.
    EXPECT_LT(out.writes, 200);
    // Each record is 48 bytes: the carriage return and 47 characters.
    EXPECT_EQ(out.text_.size(), 10000u * 48u);
    EXPECT_EQ(out.text_.substr(out.text_.size() - 48),
              "\rAdding to Index : Zone:0002 Net:5020 Node:09999");
}

}  // namespace

/*
 * Runs each text through both forms of the escaping and holds them to the same expected result.
 */
#include "common/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShownText, EscapesControlCharactersOnly) {
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"a\rb\nc\td", "a\\rb\\nc\\td"},
        {std::string("\0\x01\x1f\x7f", 4), "\\x00\\x01\\x1f\\x7f"},
        {"\r\n", "\\r\\n"},
        {"end\x1b", "end\\x1b"},
        {"\x1b[2Jcleared", "\\x1b[2Jcleared"},
        {"\x80\xe4\xff kept", "\x80\xe4\xff kept"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shown_escaped(c.text), c.shown);
        // Starting from a text that isn't empty shows that the appending form keeps what `out`
        // already holds.
        std::string out = "> ";
        append_shown_escaped(out, c.text);
        EXPECT_EQ(out, "> " + c.shown);
    }
}

}  // namespace

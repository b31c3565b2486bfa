/*
 * Checks printable on single strings and to_text on one tree that holds the layout cases: scalars,
 * an empty text, word lists, plain lists and nested objects.
 */
#include "viewer/text_writer.h"

#include <gtest/gtest.h>

namespace {

// The std::string built with length 3 keeps its NUL, where a plain literal would end at it.
// Backslashes in the input are not doubled, so a path reads as it is written.
TEST(Printable, KeepsTheTerminalSafe) {
    const struct {
        std::string bytes;
        const char* shown;
    } cases[] = {
        {"plain C:\\OUT\\A.ZIP", "plain C:\\OUT\\A.ZIP"},
        {"\x01MSGID: 1:2/3", "^AMSGID: 1:2/3"},
        {"\x1b]0;title\x07", "\\x1B]0;title\\x07"},
        {"tab\there\r", "tab\\x09here\\x0D"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x7f\x80\xff", "\\x7F\\x80\\xFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(printable(c.bytes), c.shown);
    }
}

TEST(TextWriter, LaysOutTheTree) {
    Report r = Report::object();
    r.add("kind", "packet");
    r.add_truth("type_2_plus", true);
    r.add("password", "");
    // The reference is used up before the next add on r, which may move the fields and leave it
    // dangling.
    Report& names = r.add("attribute_names", Report::words());
    names.push(Report::text("PVT"));
    names.push(Report::text("LOC"));
    r.add("no_words", Report::words());
    Report& lines = r.add("text_lines", Report::list());
    lines.push(Report::text("one two"));
    lines.push(Report::text(""));
    Report& items = r.add("messages", Report::list());
    items.push(Report::object()).add_number("offset", 58);
    // An object in an object in a list item: its value stands at depth 3, six blanks in.
    items.push(Report::object()).add("nested", Report::object()).add_truth("deep", false);
    r.add("empty", Report::object());
    EXPECT_EQ(to_text(r),
              "kind: packet\n"
              "type 2 plus: yes\n"
              "password:\n"
              "attribute names: PVT LOC\n"
              "no words: (none)\n"
              "text lines:\n"
              "  one two\n"
              "\n"
              "messages:\n"
              "  [1]\n"
              "    offset: 58\n"
              "  [2]\n"
              "    nested:\n"
              "      deep: no\n"
              "empty: (none)\n");
}

}  // namespace

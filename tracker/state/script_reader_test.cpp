/*
 * Checks how script text is cut into lines, how jumps find labels and what a reload does to the
 * reading position, with texts held in memory. One helper collects the lines up to the end; the
 * other reads a line, jumps and returns what is read next. The last test covers the stripping of
 * line ends, which the label index uses to get its names.
 */
#include "tracker/state/script_reader.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::string> all_lines(const std::string& text) {
    ScriptReader reader(text);
    std::vector<std::string> lines;
    std::string line;
    while (reader.next_line(line))
        lines.push_back(line);
    return lines;
}

TEST(ScriptReader, SplitsAtLineFeedsAndAtTheReadLimit) {
    using V = std::vector<std::string>;
    EXPECT_EQ(all_lines(""), V{});
    EXPECT_EQ(all_lines("a\r\nb\n\nc"), (V{"a\n", "b\n", "\n", "c"}));
    EXPECT_EQ(all_lines("a\rb\r"), (V{"a\rb\r"})) << "a carriage return alone ends no line";
    const std::string long_line(300, 'x');
    // The 300 characters come as 254 and 46, and the line feed stays with the second piece.
    EXPECT_EQ(all_lines(long_line + "\n"), (V{std::string(254, 'x'), std::string(46, 'x') + "\n"}));
    // The 254 characters fill the first line, so their line feed is left over as a line of its
    // own.
    EXPECT_EQ(all_lines(std::string(254, 'y') + "\n"), (V{std::string(254, 'y'), "\n"}));
    // The length is given because the literal holds a NUL. What follows the NUL is dropped up to
    // and including the line feed, and reading goes on at "ef".
    EXPECT_EQ(all_lines(std::string("ab\0cd\nef", 8)), (V{"ab", "ef"}));
}

TEST(ScriptReader, RewindStartsOver) {
    ScriptReader reader("one\ntwo\n");
    std::string line;
    reader.next_line(line);
    reader.next_line(line);
    EXPECT_FALSE(reader.next_line(line));
    reader.rewind();
    ASSERT_TRUE(reader.next_line(line));
    EXPECT_EQ(line, "one\n");
}

// The line read after a jump, or "none" when the label is not there.
std::string after_jump(const std::string& text, const std::string& label, bool nocase) {
    ScriptReader reader(text);
    std::string line;
    reader.next_line(line);  // a jump from anywhere lands the same
    if (!reader.jump_to(label, nocase))
        return "none";
    // After a label on the last line this read finds nothing and leaves the line empty, not
    // holding the one read before the jump.
    reader.next_line(line);
    return line;
}

TEST(ScriptReader, JumpsToTheLineAfterTheFirstLabelOfItsName) {
    // The name " b" keeps its leading blank, since stripping works from the end of the line, and
    // the second ":a" is never reached by a jump.
    const std::string script = "OUTLOG x\n:a\n1\n:A\n2\n:a\n3\n: b \r\n4\n:c";
    struct Case {
        const char* label;
        bool nocase;
        const char* line;
    } cases[] =
        {
            {"a", false, "1\n"},  {"A", false, "2\n"},  {"A", true, "1\n"},
            {" b", false, "4\n"}, {"b", false, "none"}, {"OUTLOG x", false, "none"},
            {"c", false, ""},  // the last line: reading goes on at its end
            {"", false, "none"},
        };
    for (const auto& c : cases)
        EXPECT_EQ(after_jump(script, c.label, c.nocase), c.line) << c.label;
    // A piece of a long line that begins with ':' is a label line, as the
    // reader meets it.
    EXPECT_EQ(after_jump(std::string(254, 'x') + ":far\nthere\n", "far", false), "there\n");
}

TEST(ScriptReader, ReloadKeepsThePlaceOfTheSameTextAndIndexesANewOne) {
    ScriptReader reader("one\ntwo\n");
    std::string line;
    reader.next_line(line);
    // Equal text must not move the position: a reset would make the next read give "one" again.
    reader.reload("one\ntwo\n");
    ASSERT_TRUE(reader.next_line(line));
    EXPECT_EQ(line, "two\n");
    reader.reload("one\ntwo\n:added\nthree\n");
    ASSERT_TRUE(reader.jump_to("added", false));
    ASSERT_TRUE(reader.next_line(line));
    EXPECT_EQ(line, "three\n");
}

TEST(StripLineEnd, RemovesCrLfAndBlanksButNotTabs) {
    const std::pair<std::string, std::string> cases[] = {
        {"PACK \r\n", "PACK"}, {"a \r \n ", "a"}, {"\t", "\t"}, {"a\t \n", "a\t"}, {"   ", ""},
    };
    // The pair is copied because stripping changes the string in place and the cases are const.
    for (auto [in, out] : cases) {
        strip_line_end(in);
        EXPECT_EQ(in, out);
    }
    std::string label = ": ";
    // The label index makes this same call, so a colon followed by blanks is a label with an empty
    // name.
    strip_line_end(label, 1);
    EXPECT_EQ(label, ":");
}

}  // namespace

#include "common/text_line_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/memory_folder.h"
#include "testing/string_file.h"

namespace {

using testkit::StringFile;

std::vector<std::string> read_lines(std::string text, size_t read_size = 1 << 20) {
    StringFile file(text, read_size);
    TextLineReader reader(file);
    std::vector<std::string> lines;
    std::string line;
    while (reader.next_line(line))
        lines.push_back(line);
    return lines;
}

using Lines = std::vector<std::string>;

TEST(TextLineReader, LineEndsAndTheEndOfTextByte) {
    struct Case {
        std::string text;
        Lines expected;
    } cases[] = {
        {"", {}},
        {"a\nb", {"a\n", "b"}},
        {"Zone,2\r\n,5\r\n", {"Zone,2\n", ",5\n"}},
        {"a\rb\r\r\n", {"a\rb\r\n"}},  // only the CR of a CR LF pair goes
        {"\r\n\n", {"\n", "\n"}},
        {",1\r\n\x1A", {",1\n"}},
        {",1\r\n\x1A,2\r\n", {",1\n"}},  // nothing after the end-of-file byte counts
        {",1\r\x1A", {",1\r"}},
        {"\x1A", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_lines(c.text), c.expected) << testing::PrintToString(c.text);
}

TEST(TextLineReader, LongLinesComeIn254CharacterPieces) {
    const std::string long_line(254, 'x');
    EXPECT_EQ(read_lines(long_line + "yz\n"), (Lines{long_line, "yz\n"}));
    // The line feed of a line of exactly 254 characters is a line of its own.
    EXPECT_EQ(read_lines(long_line + "\r\n"), (Lines{long_line, "\n"}));
    const std::string almost(253, 'x');
    EXPECT_EQ(read_lines(almost + "\r\n"), (Lines{almost + "\n"}));
}

TEST(TextLineReader, PairsAndTheEndByteAcrossReadBoundaries) {
    // Reads of one byte split every CR LF pair between two reads.
    EXPECT_EQ(read_lines("ab\r\ncd\r\n\x1A\r\n", 1), (Lines{"ab\n", "cd\n"}));
    // A pair split between two blocks of the reader's own size.
    const std::string first(64 * 1024 - 1, 'x');
    const Lines lines = read_lines(first + "\r\n,5\n");
    ASSERT_EQ(lines.size(), 260u);
    EXPECT_EQ(lines[258], std::string(first.size() % 254, 'x') + "\n");
    EXPECT_EQ(lines[259], ",5\n");
}

TEST(OpenTextFile, RefusesMissingFilesAndDirectories) {
    testkit::MemoryFolder dir;
    dir.write("list.txt", "x");
    dir.fs.add_directory("sub");
    auto& fs = dir.file_system();
    EXPECT_NE(open_text_file(fs, dir.file("list.txt")), nullptr);
    EXPECT_EQ(open_text_file(fs, dir.file("sub")), nullptr);
    EXPECT_EQ(open_text_file(fs, dir.file("missing")), nullptr);
    EXPECT_EQ(open_text_file(fs, ""), nullptr);
}

}  // namespace

#include "tracker/analysis/body_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Scan {
    std::vector<std::string> lines;
    size_t taken = 0;
    bool body_over = false;
};

// Feeds `body` whole, or one byte at a time: both must give the same lines.
Scan scan(const std::string& body, bool byte_by_byte) {
    Scan result;
    BodyScanner scanner([&](const std::string& line) { result.lines.push_back(line); });
    if (byte_by_byte) {
        for (char c : body)
            result.taken += scanner.feed(std::string_view(&c, 1));
    } else {
        result.taken = scanner.feed(body);
    }
    scanner.finish();  // the end of the file
    result.body_over = scanner.body_over();
    return result;
}

TEST(BodyScanner, SplitsLinesLikeTheByteByByteRead) {
    const std::string x4096(4096, 'x');
    struct Case {
        const char* what;
        std::string body;
        std::vector<std::string> lines;
        size_t taken;
        bool body_over;
    } cases[] = {
        {"CR ends lines", "one\rtwo\r", {"one", "two"}, 8, false},
        {"CR LF and LF CR are CR", "a\r\nb\n\rc\r", {"a", "b", "c"}, 8, false},
        {"LF inside a line is dropped", "a\nb\r", {"ab"}, 4, false},
        {"empty lines are no lines", "\r\r\n\r\n\n", {}, 6, false},
        {"the last line needs no CR", "a\r\x01Via 2:5020/1", {"a", "\x01Via 2:5020/1"}, 15, false},
        {"NUL ends the body", std::string("a\rb\0c\r", 6), {"a", "b"}, 4, true},
        {"NUL ends the open line", std::string("ab\0", 3), {"ab"}, 3, true},
        {"5000 characters make two lines",
         std::string(5000, 'y') + "\r",
         {std::string(4096, 'y'), std::string(904, 'y')},
         5001,
         false},
        {"a full buffer is a line even at the end", x4096, {x4096}, 4096, false},
        {"one short of full is a line at the end",
         std::string(4095, 'x'),
         {std::string(4095, 'x')},
         4095,
         false},
        {"CR after a full line is an empty line", x4096 + "\rz\r", {x4096, "z"}, 4099, false},
    };
    for (const Case& c : cases) {
        for (bool byte_by_byte : {false, true}) {
            const Scan s = scan(c.body, byte_by_byte);
            EXPECT_EQ(s.lines, c.lines) << c.what;
            EXPECT_EQ(s.taken, c.taken) << c.what;
            EXPECT_EQ(s.body_over, c.body_over) << c.what;
        }
    }
}

TEST(BodyScanner, TakesNothingAfterTheNul) {
    std::vector<std::string> lines;
    BodyScanner scanner([&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(scanner.feed(std::string("a\r\0", 3)), 3u);
    EXPECT_EQ(scanner.feed("b\r"), 0u);
    EXPECT_EQ(lines, std::vector<std::string>{"a"});
}

}  // namespace

/*
 * Checks how BodyScanner cuts a body into lines, using a table of bodies with the lines, byte
 * count and end state expected of each. scan() plays the part of a file reader: it feeds a body
 * piece by piece, calls finish() and collects the results. The table is run with several piece
 * sizes, so that a line, a dropped LF or the final NUL may fall on either side of a cut. A
 * separate test feeds a scanner again after its body has ended.
 */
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

// Feeds `body` in pieces of `piece` bytes (0: whole): every cut must give
// the same lines, a line that fills the buffer across pieces included.
Scan scan(const std::string& body, size_t piece) {
    Scan result;
    // The line is copied into a string because the view is valid only during the call.
    BodyScanner scanner([&](std::string_view line) { result.lines.emplace_back(line); });
    // One byte more than the body makes the loop below feed it in a single piece.
    if (piece == 0)
        piece = body.size() + 1;
    // Pieces after the NUL add 0, so the sum does not depend on the cut: "a\rb\0c\r" gives 4 whole
    // or byte by byte.
    for (size_t at = 0; at < body.size(); at += piece)
        result.taken += scanner.feed(std::string_view(body).substr(at, piece));
    scanner.finish();  // the end of the file
    result.body_over = scanner.body_over();
    return result;
}

TEST(BodyScanner, SplitsLinesLikeTheByteByByteRead) {
    const std::string x4096(4096, 'x');
    // Bodies with a NUL are built with an explicit length, since a plain literal would end at the
    // NUL. In the LF case, 4000 and 100 characters make 4096 and 4, while the byte count still
    // includes both LFs and the CR: 4103.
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
        {"one short of full ended by CR",
         std::string(4095, 'x') + "\r",
         {std::string(4095, 'x')},
         4096,
         false},
        {"CR after a full line is an empty line", x4096 + "\rz\r", {x4096, "z"}, 4099, false},
        {"LF does not count toward the cap",
         std::string(4000, 'x') + "\n\n" + std::string(100, 'x') + "\r",
         {x4096, std::string(4, 'x')},
         4103,
         false},
        {"two full buffers and a rest",
         std::string(8193, 'w'),
         {std::string(4096, 'w'), std::string(4096, 'w'), "w"},
         8193,
         false},
        {"NUL right after a full buffer", x4096 + std::string("\0x", 2), {x4096}, 4097, true},
    };
    for (const Case& c : cases) {
        // A size of 1 puts a cut between every two bytes, while 4095 and 4097 place the cut just
        // before and just after the 4096 cap.
        for (size_t piece : {0, 1, 7, 4095, 4097}) {
            const Scan s = scan(c.body, piece);
            EXPECT_EQ(s.lines, c.lines) << c.what << ", pieces of " << piece;
            EXPECT_EQ(s.taken, c.taken) << c.what << ", pieces of " << piece;
            EXPECT_EQ(s.body_over, c.body_over) << c.what << ", pieces of " << piece;
        }
    }
}

TEST(BodyScanner, TakesNothingAfterTheNul) {
    std::vector<std::string> lines;
    BodyScanner scanner([&](std::string_view line) { lines.emplace_back(line); });
    // The count includes the NUL itself: "a", CR and NUL make 3.
    EXPECT_EQ(scanner.feed(std::string("a\r\0", 3)), 3u);
    EXPECT_EQ(scanner.feed("b\r"), 0u);
    EXPECT_EQ(lines, std::vector<std::string>{"a"});
}

}  // namespace

/*
 * Checks that LineWords splits a line exactly as the library's substr does. Both are stepped over
 * the same lines from the same position, and the words and the positions after them are compared
 * pair by pair.
 */
#include "tracker/analysis/line_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stringlib/quarvel.h"

namespace {

struct Step {
    std::string word;
    uint32_t position;
};

// What the library's substr gives, word by word: the way every parser of
// the suite splits a line.
std::vector<Step> substr_steps(const std::string& line, uint32_t position, int count) {
    std::vector<Step> steps;
    // A field can be as long as the line itself, and substr needs one more byte for the closing
    // NUL.
    std::vector<char> field(line.size() + 1);
    for (int i = 0; i < count; ++i) {
        position = substr(line.c_str(), field.data(), position, ' ');
        std::string word = field.data();
        // The cut is applied to the copy alone; position already lies past the uncut word, and
        // LineWords must report the same.
        if (word.size() > kMaxTextLength)
            word.resize(kMaxTextLength);
        steps.push_back({word, position});
    }
    return steps;
}

std::vector<Step> line_words_steps(const std::string& line, uint32_t position, int count) {
    std::vector<Step> steps;
    LineWords words(line, position);
    for (int i = 0; i < count; ++i) {
        std::string word = words.next();
        steps.push_back({word, words.position()});
    }
    return steps;
}

TEST(LineWords, SplitsAsSubstrDoes) {
    const std::string long_word(300, 'w');
    const struct Case {
        std::string line;
        uint32_t position;
    } cases[] = {
        {"", 0},
        {"   ", 0},
        {"   ", 5},
        {"a", 0},
        {" a  b ", 0},
        {"\x01INTL 2:5020/100 1:234/56", 6},
        {"\x01Via  2:5020/1  @20260305.090703.UTC+1 Vorelin 3.10", 5},
        {"\x01MSGID: 2:5020/1 69a939a7", 8},
        {"tab\tis a letter", 0},
        {std::string("one two\0three four", 18), 0},
        {std::string("one\0", 4), 2},
        {long_word + " next", 0},
        {"x " + long_word, 1},
        {"words", 9},
    };
    // Four steps go beyond the last word of the shorter lines, so the empty word and the resting
    // position at the end are compared as well.
    for (const Case& c : cases) {
        const std::vector<Step> expected = substr_steps(c.line, c.position, 4);
        const std::vector<Step> got = line_words_steps(c.line, c.position, 4);
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(got[i].word, expected[i].word) << c.line << " word " << i;
            EXPECT_EQ(got[i].position, expected[i].position) << c.line << " word " << i;
        }
    }
}

}  // namespace

#include "stringlib/quarvel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FieldCase {
    const char* source;
    uint32_t position;
    const char* field;
    uint32_t next;
};

TEST(Substr, TakesFieldsAndReturnsNextPosition) {
    const FieldCase cases[] = {
        {"", 5, "", 5},           // empty source keeps the position
        {"abc", 3, "", 3},        // at the end
        {"abc", 7, "", 7},        // past the end
        {"  a  b  ", 0, "a", 5},  // leading run skipped, trailing run passed
        {"  a  b  ", 5, "b", 8},  // trailing run reaches the end
        {"  a  b  ", 8, "", 8},   // nothing left
        {"   ", 0, "", 3},        // only delimiters: the length, not 0
        {"abc", 0, "abc", 3},     // field up to the end
    };
    for (const auto& c : cases) {
        char out[64] = "garbage";
        EXPECT_EQ(substr(c.source, out, c.position, ' '), c.next)
            << '"' << c.source << "\" @" << c.position;
        EXPECT_STREQ(out, c.field) << '"' << c.source << "\" @" << c.position;
    }
}

TEST(Substr, CollapsesRepeatedDelimitersAndTakesRestWithZero) {
    char out[64];
    EXPECT_EQ(substr("a,,b", out, 0, ','), 3u);
    EXPECT_STREQ(out, "a");
    EXPECT_EQ(substr("a,,b", out, 3, ','), 4u);
    EXPECT_STREQ(out, "b");

    EXPECT_EQ(substr("abc def", out, 2, 0), 7u);
    EXPECT_STREQ(out, "c def");

    // Only the low byte of the delimiter counts.
    EXPECT_EQ(substr("a,b", out, 0, 0x100 + ','), 2u);
    EXPECT_STREQ(out, "a");
}

TEST(SubstrEx, SplitsOnAnyByteOfTheSet) {
    char out[64];
    EXPECT_EQ(substr_ex("a; b", out, 0, "; "), 3u);
    EXPECT_STREQ(out, "a");
    EXPECT_EQ(substr_ex("a; b", out, 3, "; "), 4u);
    EXPECT_STREQ(out, "b");
    // The empty set behaves like delimiter 0.
    EXPECT_EQ(substr_ex("ab cd", out, 1, ""), 5u);
    EXPECT_STREQ(out, "b cd");
    EXPECT_EQ(substr_ex(";;;", out, 0, ";"), 3u);
    EXPECT_STREQ(out, "");
}

TEST(GetToken, LooksUpWholeWords) {
    const TokenEntry table[] = {{"PACK", 1}, {"PACKPKT", 2},  {"", 3},
                                {"pack", 4}, {"Stra\xC4", 5}, {nullptr, 0}};
    const TokenEntry empty[] = {{"PACK", 0}};
    struct Case {
        const TokenEntry* table;
        const char* word;
        int case_flag;
        int32_t expected;
    } cases[] = {
        {empty, "PACK", 0, -1},    // first row ends the table at once
        {table, "pack", 0, 1},     // case folded
        {table, "pack", 1, 4},     // exact match only, later row
        {table, "PACKPKT", 0, 2},  // no prefix matching either way
        {table, "PAC", 0, -1},      {table, "PACKPKTX", 0, -1},
        {table, "", 0, 3},          // the empty word matches only an empty keyword
        {table, "PaCk", 0, 1},      // first matching row wins over "pack"
        {table, "STRA\xC4", 0, 5},  // A-Z folded, bytes above 127 compared as they are
        {table, "stra\xE4", 0, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetToken(c.table, c.word, -1, c.case_flag), c.expected)
            << c.word << " flag " << c.case_flag;
    }
}

TEST(IsInteger, AcceptsOnlyPlainDigits) {
    const std::pair<const char*, int> cases[] = {
        {"", 0}, {"-1", 0}, {"12 ", 0}, {"1.5", 0}, {"007", 1}, {"65536", 1}, {"+1", 0},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(IsInteger(text), expected) << '"' << text << '"';
}

TEST(IsDigit, LooksAtTheLowByte) {
    EXPECT_EQ(is_digit('0'), 1);
    EXPECT_EQ(is_digit('9'), 1);
    EXPECT_EQ(is_digit(0x130), 1);
    EXPECT_EQ(is_digit('/'), 0);
    EXPECT_EQ(is_digit(':'), 0);
    EXPECT_EQ(is_digit(0xB0), 0);
}

}  // namespace

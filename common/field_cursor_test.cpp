#include "common/field_cursor.h"

#include <gtest/gtest.h>

#include "common/ascii.h"

namespace {

TEST(FieldCursor, TakesFieldsAsSubstrDoes) {
    const std::string line = "  MOVE   \"a b\"  rest of  it ";
    FieldCursor cursor(line);
    EXPECT_EQ(cursor.next_word(), "MOVE");
    EXPECT_EQ(cursor.next('"'), "a b");
    EXPECT_EQ(cursor.next_word(), "rest");
    EXPECT_EQ(cursor.rest(), "of  it ");
    EXPECT_TRUE(cursor.at_end());
    EXPECT_EQ(cursor.next_word(), "");
}

TEST(FieldCursor, StartsWhereAskedAndSplitsAtAnyOfSeveral) {
    const std::string line = "x\tLog\t file";
    FieldCursor cursor(line, 1);
    EXPECT_EQ(cursor.next_of(" \t"), "Log");
    EXPECT_EQ(cursor.rest(), "file");
    EXPECT_EQ(all_fields("1,,2, 3,", ','), (std::vector<std::string>{"1", "2", " 3"}));
}

TEST(Ascii, FoldsOnlyAsciiLetters) {
    EXPECT_EQ(ascii_upper("aZ-\xe4z"), "AZ-\xe4Z");
    EXPECT_EQ(ascii_lower('Q'), 'q');
    EXPECT_TRUE(equal_ignoring_case("Label", "lABEL"));
    EXPECT_FALSE(equal_ignoring_case("Label", "Labe1"));
    EXPECT_FALSE(equal_ignoring_case("\xe4", "\xc4"));
}

}  // namespace

/*
 * Pins down how the copying cursor and the in-place field_span split a text, then how the ASCII
 * helpers fold case. The span test runs substr beside field_span and compares both the field and
 * the next start, so that the two ways of splitting cannot drift apart.
 */
#include "common/field_cursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ascii.h"
#include "stringlib/quarvel.h"

namespace {

TEST(FieldCursor, TakesFieldsAsSubstrDoes) {
    const std::string line = "  MOVE   \"a b\"  rest of  it ";
    FieldCursor cursor(line);
    EXPECT_EQ(cursor.next_word(), "MOVE");
    // The cursor stands on the opening quote, which is skipped as a leading delimiter; the closing
    // one ends the field.
    EXPECT_EQ(cursor.next('"'), "a b");
    EXPECT_EQ(cursor.next_word(), "rest");
    // Only the blanks before the rest are skipped; those inside it and at its end stay.
    EXPECT_EQ(cursor.rest(), "of  it ");
    EXPECT_TRUE(cursor.at_end());
    EXPECT_EQ(cursor.next_word(), "");
}

TEST(FieldCursor, StartsWhereAskedAndSplitsAtAnyOfSeveral) {
    const std::string line = "x\tLog\t file";
    // Position 1 is the tab, so the "x" is never seen.
    FieldCursor cursor(line, 1);
    EXPECT_EQ(cursor.next_of(" \t"), "Log");
    EXPECT_EQ(cursor.rest(), "file");
    // The doubled and the last comma give no empty fields, while the blank before 3 stays, as only
    // the comma separates.
    EXPECT_EQ(all_fields("1,,2, 3,", ','), (std::vector<std::string>{"1", "2", " 3"}));
}

// Found in place, a field is what substr copies out, and the next one
// begins where substr says.
TEST(FieldSpan, FindsTheFieldSubstrTakes) {
    // The last two have an explicit length, which keeps the NUL inside them and gives up_to_nul
    // something to cut.
    const std::string texts[] = {"",
                                 "   ",
                                 "a",
                                 " a  b ",
                                 "\x01INTL 2:5020/100 1:234/56",
                                 "::1:2//3",
                                 "\"quoted text\" \"\"more\"",
                                 std::string("one two\0three four", 18),
                                 std::string("\0x", 2)};
    for (const std::string& text : texts) {
        for (const char delimiter : {' ', ':', '/', '"', '\0'}) {
            // Runs one past the whole string, so starts behind the NUL and behind the end are
            // covered too; there field_span hands the position back unchanged.
            for (uint32_t position = 0; position <= text.size() + 1; ++position) {
                // No field is longer than the text, so one extra byte is enough for the closing
                // NUL.
                std::vector<char> field(text.size() + 1);
                const uint32_t next = substr(text.c_str(), field.data(), position, delimiter);
                const FieldSpan span = field_span(up_to_nul(text), position, delimiter);
                EXPECT_EQ(span.text, std::string(field.data()))
                    << text << " from " << position << " up to " << int{delimiter};
                EXPECT_EQ(span.next, next)
                    << text << " from " << position << " up to " << int{delimiter};
            }
        }
    }
}

TEST(Ascii, FoldsOnlyAsciiLetters) {
    EXPECT_EQ(ascii_upper("aZ-\xe4z"), "AZ-\xe4Z");
    EXPECT_EQ(ascii_lower('Q'), 'q');
    EXPECT_TRUE(equal_ignoring_case("Label", "lABEL"));
    EXPECT_FALSE(equal_ignoring_case("Label", "Labe1"));
    // These bytes are a lower and upper case pair in Latin-1, yet must count as different.
    EXPECT_FALSE(equal_ignoring_case("\xe4", "\xc4"));
}

}  // namespace

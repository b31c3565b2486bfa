#include "platform/wildcard.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(WildcardMatch, MatchesLikeSysopsExpect) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.msg", "1.msg", true},
        {"*.msg", "1.MSG", true},  // letters without regard to case
        {"*.MSG", "12.msg", true},
        {"*.msg", "1.msgx", false},
        {"*.msg", "msg", false},
        {"?.msg", "1.msg", true},
        {"?.msg", "12.msg", false},
        {"NODELIST.*", "nodelist.123", true},
        {"NODELIST.*", "NODELIST", true},  // ".*" takes a name without extension
        {"NODELIST.*", "NODELISTS", false},
        {"NODELIST.???", "NODELIST.05", false},
        {"*", "anything.at.all", true},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"exact", "EXACT", true},
        {"\xE4*", "\xC4x", false},  // only ASCII letters fold
        {"", "", true},
        {"", "a", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
    }
}

TEST(FoldedLess, OrdersWithLettersFoldedToUpperCase) {
    EXPECT_TRUE(folded_less("a", "B"));
    EXPECT_FALSE(folded_less("b", "A"));
    EXPECT_TRUE(folded_less("Z", "_"));  // '_' sorts after 'Z', so after 'z' too
    EXPECT_TRUE(folded_less("z", "_"));
    EXPECT_TRUE(folded_less("10.msg", "2.msg"));
}

// Sorting by the folded text, as a listing does, gives the same order.
TEST(FoldedLess, AgreesWithComparingTheFoldedTexts) {
    const char* const names[] = {"a", "B", "_", "z", "Z1", "10.msg", "2.msg", "\xE4", "\xC4x", ""};
    for (const char* a : names)
        for (const char* b : names)
            EXPECT_EQ(folded_less(a, b), folded_upper(a) < folded_upper(b)) << a << " vs " << b;
    EXPECT_EQ(folded_upper("Ab_z\xE4"), "AB_Z\xE4");
}

}  // namespace
}  // namespace platform

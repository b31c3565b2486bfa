/*
 * Checks AddressMask through its constructor and matches(): full addresses, a star in each of the
 * four parts, lists of words and the empty list, with the expected answer beside each pair.
 */
#include "viewer/address_mask.h"

#include <gtest/gtest.h>

#include "common/address.h"

namespace {

TEST(AddressMask, WordsAndWildcards) {
    const struct {
        const char* mask;
        const char* address;
        bool matches;
    } cases[] = {
        {"2:5020/100", "2:5020/100", true},
        {"2:5020/100", "2:5020/100.7", false},  // the point counts, as in the scripts
        {"2:5020/100.7", "2:5020/100.7", true},
        {"2:5020/100.*", "2:5020/100.7", true},
        {"2:5020/100.*", "2:5020/101", false},
        {"2:5020/*", "2:5020/300.1", true},
        {"2:5020/*", "2:5021/300", false},
        {"2:*", "2:1/1", true},
        {"2:*", "1:2/1", false},
        {"*", "3:1/0", true},
        {"1:1/1  2:5020/*", "2:5020/7", true},  // any word of the list
        {"1:1/1 2:5020/8", "2:5020/7", false},
        {"", "2:5020/7", false},
    };
    for (const auto& c : cases) {
        // The cases share one expectation, so a failure needs the mask and address named to be
        // found in the table.
        SCOPED_TRACE(std::string(c.mask) + " / " + c.address);
        EXPECT_EQ(AddressMask(c.mask).matches(parse_address(c.address)), c.matches);
    }
}

}  // namespace

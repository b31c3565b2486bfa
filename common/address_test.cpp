/*
 * Pins down how address texts are read and written, with the odd inputs as rows of one table:
 * missing parts, repeated delimiters, numbers beyond 16 bits, signs, blanks and embedded NULs. A
 * second test covers the domain and the written forms.
 */
#include "common/address.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Texts with a NUL are built with an explicit length, or the string would end there. Where a digit
// follows the NUL the literal is split, since "\01" would be read as a single octal escape. The
// net 70000 gives 4464, which is 70000 - 65536.
TEST(ParseAddress, ReadsEveryFormAndStopsAtTheFirstMissingPart) {
    struct Case {
        std::string text;
        NetAddress expected;
    } cases[] = {
        {"1:234/56.7@testnet", {1, 234, 56, 7}},
        {"1:234/56@example.com", {1, 234, 56, 0}},  // the dot of the domain is no point
        {"1:234/56.", {1, 234, 56, 0}},
        {"/56", {0, 0, 56, 0}},
        {"1:234", {1, 234, 0, 0}},
        {"1:", {1, 0, 0, 0}},
        {"", {0, 0, 0, 0}},
        {"234/56", {234, 0, 0, 0}},  // no colon: a zone and nothing else
        {"1::234//56", {1, 234, 56, 0}},
        {"1:70000/1", {1, 4464, 1, 0}},
        {"1 : 234 / 56", {1, 234, 56, 0}},
        {"2:5020/-1", {2, 5020, 65535, 0}},
        {"2:5020/100.5 ", {2, 5020, 100, 5}},
        {"Sysop", {0, 0, 0, 0}},
        {"::1:2/3", {1, 2, 3, 0}},  // leading and repeated delimiters count as one
        {"1:/3", {1, 3, 0, 0}},
        {"1:2/", {1, 2, 0, 0}},
        {"/5.6@x", {0, 0, 5, 6}},
        {"  1:2/3", {1, 2, 3, 0}},
        {std::string("\0"
                     "1:2/3",
                     6),
         {0, 0, 0, 0}},  // zone and net end at a NUL
        {std::string("1:2\0:3/4", 8), {1, 2, 0, 0}},
        {std::string("1:234/\0 56", 10), {1, 234, 0, 0}},
        {std::string("1:2/3.\0"
                     "4",
                     8),
         {1, 2, 3, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_address(c.text), c.expected) << '"' << c.text << '"';
}

// The domain keeps its '@', and a point of 0 is left out.
TEST(AddressText, DomainAndBothWrittenForms) {
    EXPECT_EQ(address_domain("1:234/56.7@testnet"), "@testnet");
    EXPECT_EQ(address_domain("1:234/56"), "");
    EXPECT_EQ(format_address({1, 234, 56, 0}), "1:234/56");
    EXPECT_EQ(format_address({1, 234, 56, 7}), "1:234/56.7");
    EXPECT_EQ(format_address({65535, 0, 0, 65535}), "65535:0/0.65535");
    EXPECT_EQ(format_address_3d({1, 234, 56, 7}), "1:234/56");
}

}  // namespace

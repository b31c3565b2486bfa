#include "common/address.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseAddress, ReadsEveryFormAndStopsAtTheFirstMissingPart) {
    struct Case {
        const char* text;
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
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_address(c.text), c.expected) << '"' << c.text << '"';
}

TEST(AddressText, DomainAndBothWrittenForms) {
    EXPECT_EQ(address_domain("1:234/56.7@testnet"), "@testnet");
    EXPECT_EQ(address_domain("1:234/56"), "");
    EXPECT_EQ(format_address({1, 234, 56, 0}), "1:234/56");
    EXPECT_EQ(format_address({1, 234, 56, 7}), "1:234/56.7");
    EXPECT_EQ(format_address({65535, 0, 0, 65535}), "65535:0/0.65535");
    EXPECT_EQ(format_address_3d({1, 234, 56, 7}), "1:234/56");
}

}  // namespace

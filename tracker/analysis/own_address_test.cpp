/*
 * Checks the lookup of addresses in a node index and the choice of the own address, on values
 * built in place.
 */
#include "tracker/analysis/own_address.h"

#include <gtest/gtest.h>

#include "tracker/state/node_index.h"

namespace {

TEST(NodeIndex, MatchesZoneNetNodeAndIgnoresThePoint) {
    const NodeIndex index({{1, 234, 100, 5}, {2, 0, 0, 0}});
    EXPECT_TRUE(index.find_node({1, 234, 100, 0}));
    EXPECT_TRUE(index.find_node({1, 234, 100, 9}));
    EXPECT_FALSE(index.find_node({1, 234, 101, 0}));
    EXPECT_TRUE(index.find_node({2, 0, 0, 0}));
    EXPECT_FALSE(index.find_node({2, 1, 0, 0}));
    // A default-built index matches nothing, not even the all-zero address.
    EXPECT_FALSE(NodeIndex().find_node({0, 0, 0, 0}));
}

TEST(OwnAddressFor, FirstAkaOfZoneAndNetElseMainAddress) {
    Config config;
    config.record.main_address = "2:5020/100";
    // The entry of net 999 shares only the zone and is passed over; of the two for 1:235 the first
    // wins.
    config.akas = {{"1", "999", "1:999/1"}, {"1", "235", "1:235/1"}, {"1", "235", "1:235/2"}};
    EXPECT_EQ(own_address_for(config, {1, 235, 5, 0}), "1:235/1");
    EXPECT_EQ(own_address_for(config, {1, 236, 5, 0}), "2:5020/100")
        << "a zone alone is not enough";
}

}  // namespace

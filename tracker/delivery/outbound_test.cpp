/*
 * Checks which outbound names come out of an address and a domain list, and how the busy-flag
 * calls act on those names. Each test first sets its list with use_domains, since tree() refers to
 * the tracker's current configuration, and then compares names as strings, directories and flags
 * on the fixture's node, or the lines in its log. The log gathers over a whole test, so the
 * expected lines cover each failed lookup made in it, in order.
 */
#include "tracker/delivery/outbound.h"

#include <gtest/gtest.h>

#include "tests/support/tracker_fixture.h"
#include "tracker/delivery/busy_flags.h"

namespace {

using Lines = std::vector<std::string>;

struct OutboundTest : ::testing::Test {
    testkit::TrackerFixture run;
    Tracker& tracker = run.tracker;

    // Quiet does not keep lines out of the log that log_lines() reads, which the tests below rely
    // on.
    OutboundTest() { tracker.log.quiet = true; }

    OutboundTree tree() { return {tracker.env.fs, tracker.config.domains, tracker.log}; }

    void use_domains(std::vector<DomainEntry> domains) { tracker.config.domains = domains; }

    static DomainEntry domain(const char* name, const char* dir, bool is_default, bool plain,
                              uint16_t own_zone, const char* zones) {
        DomainEntry d;
        d.domain_name = name;
        d.outbound_dir = dir;
        d.is_default = is_default ? 1 : 0;
        d.own_zone_plain = plain ? 1 : 0;
        d.own_zone = own_zone;
        d.zone_list = zones;
        return d;
    }

    std::string base(NetAddress a, const std::string& domain_text = "") {
        // A missing place becomes "(none)", so a failed lookup shows as a plain string mismatch. A
        // successful call also makes the directories.
        return outbound_base(tree(), a, domain_text).value_or("(none)");
    }
};

TEST_F(OutboundTest, ZoneDirectoryOfTheChosenDomain) {
    // Both @othernet and @third list zone 1, so the order of the entries decides; the leading
    // commas in ",,1,3" give empty fields that have to be skipped.
    use_domains({
        domain("@fidonet", "out", true, true, 2, "2"),
        domain("@othernet", "other/", false, false, 0, ",,1,3"),
        domain("@third", "third", false, false, 0, "1"),
    });
    const struct {
        NetAddress address;
        const char* domain_text;
        const char* expected;
    } cases[] = {
        {{2, 5020, 100, 0}, "", "out"},            // own zone, plain
        {{3, 1, 1, 0}, "", "other.003"},           // served zone, no plain
        {{0x1f, 1, 1, 0}, "", "out.01f"},          // the default
        {{1, 234, 56, 0}, "", "other.001"},        // the earlier of two listing zone 1
        {{2, 1, 1, 0}, "@THIRD", "third.002"},     // the name wins, any case
        {{2, 1, 1, 0}, "@unknown", "out"},         // an unknown name: by zone
        {{1, 234, 56, 0}, "@fidonet", "out.001"},  // named, not its own zone
    };
    for (const auto& c : cases)
        EXPECT_EQ(zone_outbound_dir(tree(), c.address, c.domain_text).value_or("(none)"),
                  c.expected)
            << c.address.zone << c.domain_text;
}

// A field names the zone its decimal value is, blanks before it skipped;
// a value past 16 bits names none.
TEST_F(OutboundTest, AZoneListFieldMatchesByItsWholeValue) {
    // Cut to 16 bits, 65538 and -65534 would both be 2, so they have to miss @listed and fall to
    // the default entry. That entry has no plain flag, hence "out.002" and not "out".
    const struct {
        const char* zones;
        const char* expected;
    } cases[] = {
        {"65538", "out.002"},    {"-65534", "out.002"},  {" 2", "listed.002"},
        {"1, 02", "listed.002"}, {"1,,2", "listed.002"}, {"2x", "listed.002"},
    };
    for (const auto& c : cases) {
        use_domains({domain("@fidonet", "out", true, false, 0, ""),
                     domain("@listed", "listed", false, false, 0, c.zones)});
        EXPECT_EQ(zone_outbound_dir(tree(), {2, 1, 1, 0}, "").value_or("(none)"), c.expected)
            << c.zones;
    }
}

TEST_F(OutboundTest, BaseNamesAreLowerCaseHexAndPointsGetTheirDirectory) {
    use_domains({domain("@fidonet", "out", true, true, 2, "2")});
    EXPECT_EQ(base({2, 0x1234, 0xab, 0}), "out/123400ab");
    EXPECT_TRUE(run.node.is_directory("out"));
    // A node's own files lie directly in the zone directory; only a point needs the .pnt
    // directory.
    EXPECT_FALSE(run.node.exists("out/123400ab.pnt"));
    // No entry lists zone 3, so the default serves it, and since its own zone is 2 the directory
    // gets the extension .003.
    EXPECT_EQ(base({3, 0x1234, 5, 7}), "out.003/12340005.pnt/00000007");
    EXPECT_TRUE(run.node.is_directory("out.003/12340005.pnt"));
}

TEST_F(OutboundTest, WithoutAnyFittingDomainNothingIsNamed) {
    use_domains({domain("@othernet", "other", false, false, 0, "3")});
    EXPECT_EQ(base({2, 1, 1, 0}), "(none)");
    EXPECT_FALSE(busy_test(tree(), tracker.node_flags, {2, 1, 1, 0}, ""));
    use_domains({});
    EXPECT_EQ(base({3, 1, 1, 0}), "(none)");
    // One line for each lookup: the two base() calls and the busy_test between them.
    EXPECT_EQ(run.node.log_lines(),
              (Lines{"!  No default domain", "!  No default domain", "!  No default domain"}));
}

// The .bsy and the .csy flag each ask for the base name.
TEST_F(OutboundTest, ClearingTheFlagsWithoutADomainSaysSoForEach) {
    use_domains({});
    busy_clear(tree(), tracker.node_flags, {2, 1, 1, 0}, "");
    EXPECT_EQ(run.node.log_lines(), (Lines{"!  No default domain", "!  No default domain"}));
}

TEST_F(OutboundTest, BusyFlagsOfBothKindsAreTestedAndCleared) {
    use_domains({domain("@fidonet", "out", true, true, 2, "2")});
    // Net 5020 is 0x139c and the node is 1, hence the stem 139c0001 below.
    const NetAddress system{2, 5020, 1, 0};
    EXPECT_FALSE(busy_test(tree(), tracker.node_flags, system, ""));
    // The .csy flag alone makes the system busy; busy_set then puts the .bsy beside it, so that
    // busy_clear has both to remove.
    run.node.write("out/139c0001.csy", "");
    EXPECT_TRUE(busy_test(tree(), tracker.node_flags, system, ""));
    busy_set(tree(), tracker.node_flags, system, "");
    EXPECT_TRUE(run.node.exists("out/139c0001.bsy"));
    busy_clear(tree(), tracker.node_flags, system, "");
    EXPECT_FALSE(run.node.exists("out/139c0001.bsy"));
    EXPECT_FALSE(run.node.exists("out/139c0001.csy"));
    EXPECT_FALSE(busy_test(tree(), tracker.node_flags, system, ""));
    busy_clear(tree(), tracker.node_flags, system, "");  // nothing there: no error

    // The flag starts with text in it, as emptying an already empty file would prove nothing.
    run.node.write("out/139c0001.bsy", "pid 42");
    busy_set(tree(), tracker.node_flags, system, "");
    EXPECT_EQ(run.node.read("out/139c0001.bsy"), "") << "an existing flag is emptied";
}

}  // namespace

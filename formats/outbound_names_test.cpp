#include "formats/outbound_names.h"

#include <gtest/gtest.h>

namespace {

// When `read` is false the name must be refused and the remaining fields are not looked at, so the
// refused rows hold fillers there.
struct NameCase {
    const char* name;
    bool read;
    uint32_t number;
    OutboundFileKind kind;
    char flavour;
};

TEST(OutboundNames, ReadsWhatTheTrackerWrites) {
    const NameCase cases[] = {
        {"12340005.out", true, 0x12340005, OutboundFileKind::netmail_packet, 'o'},
        {"12340005.cut", true, 0x12340005, OutboundFileKind::netmail_packet, 'c'},
        {"0000ffff.HUT", true, 0x0000ffff, OutboundFileKind::netmail_packet, 'h'},
        {"ABCDEF01.flo", true, 0xabcdef01, OutboundFileKind::flow_file, 'f'},
        {"00000007.dlo", true, 7, OutboundFileKind::flow_file, 'd'},
        {"00000007.ilo", true, 7, OutboundFileKind::flow_file, 'i'},
        {"12340005.req", true, 0x12340005, OutboundFileKind::request, 0},
        {"12340005.bsy", true, 0x12340005, OutboundFileKind::busy, 0},
        {"12340005.csy", true, 0x12340005, OutboundFileKind::second_busy, 0},
        {"12340005.pkt", true, 0x12340005, OutboundFileKind::packet, 0},
        // Not names of the tree: a flow letter on a packet, a packet
        // letter on a flow file, short or non-hexadecimal names.
        {"12340005.fut", false, 0, OutboundFileKind::packet, 0},
        {"12340005.olo", false, 0, OutboundFileKind::packet, 0},
        {"1234005.out", false, 0, OutboundFileKind::packet, 0},
        {"1234g005.out", false, 0, OutboundFileKind::packet, 0},
        {"12340005.try", false, 0, OutboundFileKind::packet, 0},
        {"12340005out", false, 0, OutboundFileKind::packet, 0},
    };
    for (const NameCase& c : cases) {
        // All rows fail on the same source lines; the trace adds the name that was being parsed.
        SCOPED_TRACE(c.name);
        const std::optional<OutboundName> name = parse_outbound_name(c.name);
        // This must be an ASSERT: it leaves the test on a mismatch, whereas going on could
        // dereference an empty optional below.
        ASSERT_EQ(name.has_value(), c.read);
        if (!c.read)
            continue;
        EXPECT_EQ(name->number, c.number);
        EXPECT_EQ(name->kind, c.kind);
        EXPECT_EQ(name->flavour, c.flavour);
    }
}

TEST(OutboundNames, PointAndZoneDirectories) {
    // An optional equals a plain value just when it holds that value, so one comparison checks
    // both presence and content.
    EXPECT_EQ(parse_point_directory("12340005.pnt"), 0x12340005u);
    EXPECT_EQ(parse_point_directory("12340005.PNT"), 0x12340005u);
    EXPECT_FALSE(parse_point_directory("12340005.out"));
    EXPECT_EQ(zone_of_directory("out", "out.002"), 2);
    EXPECT_EQ(zone_of_directory("out", "out.01f"), 0x1f);
    EXPECT_FALSE(zone_of_directory("out", "out"));
    // This has the length of "out.002" but no dot after the plain name, so it gets past the size
    // test and fails on the separator.
    EXPECT_FALSE(zone_of_directory("out", "outx002"));
    EXPECT_FALSE(zone_of_directory("out", "other.002"));
    EXPECT_FALSE(zone_of_directory("out", "out.0g2"));
    // Four digits are refused by length alone, although they are valid hexadecimal.
    EXPECT_FALSE(zone_of_directory("out", "out.0002"));
}

TEST(OutboundNames, MakesTheNamesItReads) {
    const std::pair<OutboundFileKind, char> kinds[] = {
        {OutboundFileKind::netmail_packet, 'o'}, {OutboundFileKind::netmail_packet, 'i'},
        {OutboundFileKind::netmail_packet, 'd'}, {OutboundFileKind::netmail_packet, 'c'},
        {OutboundFileKind::netmail_packet, 'h'}, {OutboundFileKind::flow_file, 'f'},
        {OutboundFileKind::flow_file, 'i'},      {OutboundFileKind::flow_file, 'd'},
        {OutboundFileKind::flow_file, 'c'},      {OutboundFileKind::flow_file, 'h'},
        {OutboundFileKind::request, 0},          {OutboundFileKind::busy, 0},
        {OutboundFileKind::second_busy, 0},      {OutboundFileKind::packet, 0},
    };
    for (const auto& [kind, flavour] : kinds) {
        const std::string name = node_file_stem(0x1234, 5) + outbound_extension(kind, flavour);
        SCOPED_TRACE(name);
        const std::optional<OutboundName> read = parse_outbound_name(name);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->number, 0x12340005u);
        EXPECT_EQ(read->kind, kind);
        EXPECT_EQ(read->flavour, flavour);
    }
    EXPECT_EQ(outbound_extension(OutboundFileKind::netmail_packet, 0), ".out");
    EXPECT_EQ(outbound_extension(OutboundFileKind::flow_file, 0), ".flo");
    EXPECT_EQ(point_file_stem(7), "00000007");
    EXPECT_EQ(point_directory_name(0x1234, 5), "12340005.pnt");
    EXPECT_EQ(parse_point_directory(point_directory_name(0xffff, 0xabcd)), 0xffffabcdu);
    EXPECT_EQ(zone_directory_name("out", 2), "out.002");
    EXPECT_EQ(zone_of_directory("out", zone_directory_name("out", 0x1f)), 0x1f);
}

}  // namespace

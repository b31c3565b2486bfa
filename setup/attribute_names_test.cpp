#include "setup/attribute_names.h"

#include <gtest/gtest.h>

#include "formats/config_files.h"

namespace {

TEST(CompactMask, IsTheInverseOfTheTrackersReadingForEveryMeaningfulMask) {
    // Stops below 0x8000 because bit 15 has no attribute behind it.
    for (uint32_t mask = 0; mask < 0x8000; ++mask) {
        const auto compact = static_cast<uint16_t>(mask);
        ASSERT_EQ(compact_mask_from_attributes(attributes_from_compact_mask(compact)), compact)
            << mask;
    }
    EXPECT_EQ(compact_mask_from_attributes(0x0400), 0);  // the bit without meaning
}

TEST(AttributeMask, NamesNumbersAndNoneBothWays) {
    struct Case {
        const char* text;
        uint16_t compact;
        const char* written;
    } cases[] = {
        {"SNT K/S", 0x0088, "SNT K/S"},
        {"k/s,snt", 0x0088, "SNT K/S"},
        {"FRQ URQ", 0x4400, "FRQ URQ"},  // attribute bits 11 and 15 sit one lower
        {"PVT CRA RCV SNT ATT TRS ORP K/S LOC HLD FRQ RRQ RRC ARQ URQ", 0x7FFF,
         "PVT CRA RCV SNT ATT TRS ORP K/S LOC HLD FRQ RRQ RRC ARQ URQ"},
        {"None", 0, "None"},
        {"136", 0x0088, "SNT K/S"},
        {"32768", 0x8000, "32768"},  // bit 15 has no name, so it stays a number
    };
    for (const Case& c : cases) {
        const ValueOr<uint16_t> parsed = parse_attribute_mask(c.text);
        ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.error;
        EXPECT_EQ(parsed.value, c.compact) << c.text;
        EXPECT_EQ(format_attribute_mask(c.compact), c.written) << c.text;
    }
}

TEST(AttributeMask, AnUnknownNameIsNamedInTheError) {
    const ValueOr<uint16_t> parsed = parse_attribute_mask("SNT XYZ");
    EXPECT_EQ(parsed.error,
              "'XYZ' is not an attribute (use PVT CRA RCV SNT ATT TRS ORP K/S LOC HLD FRQ RRQ "
              "RRC ARQ URQ, None or a number)");
    // A number counts only as the whole value; beside a name, 8 is looked up as a name and
    // refused.
    EXPECT_FALSE(parse_attribute_mask("SNT 8").ok());
}

}  // namespace

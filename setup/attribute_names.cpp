/*
 * Turns attribute masks into words and back, both ways by walking attribute_bits(). Parsing looks
 * each word up in a keyword table built from those rows, collects the bits in their full positions
 * and compacts them only at the end. Formatting expands the compact mask first and then picks the
 * names of the set bits, in table order. A number is the second spelling: read only when it stands
 * alone, and written for a mask with bit 15 set.
 */
#include "setup/attribute_names.h"

#include <vector>

#include "formats/attribute_bits.h"
#include "formats/config_files.h"
#include "stringlib/quarvel.h"

namespace {

// Compact bit 15 stands for no attribute; a mask with it set is written as
// a number so that it comes back unchanged.
constexpr uint16_t kUnusedCompactBit = 0x8000;
constexpr int32_t kNone = -1;

// The scripts' attribute names as a keyword table, each with its attribute
// bit as the value, and "None".
std::vector<TokenEntry> attribute_keywords() {
    std::vector<TokenEntry> table;
    for (const AttributeBit& row : attribute_bits())
        table.push_back({row.name, row.mask});
    table.push_back({"None", kNone});
    table.push_back({"", 0});
    return table;
}

std::string all_names() {
    std::string names;
    for (const AttributeBit& row : attribute_bits())
        names += (names.empty() ? "" : " ") + std::string(row.name);
    return names;
}

}  // namespace

uint16_t compact_mask_from_attributes(uint16_t attributes) {
    // Bits 11-15 move down one place to close the gap at bit 10: 0x8800 becomes 0x4400.
    return static_cast<uint16_t>((attributes & 0x03FF) | ((attributes & 0xF800) >> 1));
}

ValueOr<uint16_t> parse_attribute_mask(std::string_view value) {
    const std::string text(value);
    std::vector<char> word(text.size() + 1);
    uint32_t at = substr_ex(text.c_str(), word.data(), 0, " \t,");
    if (IsInteger(word.data()) && at == text.size())
        return parse_number16(word.data());

    const std::vector<TokenEntry> names = attribute_keywords();
    uint16_t attributes = 0;
    for (at = 0; at < text.size();) {
        at = substr_ex(text.c_str(), word.data(), at, " \t,");
        if (word[0] == '\0')
            break;
        // GetToken answers 0 for a word it does not find, which is why None has the value -1 and
        // not 0.
        const int32_t bit = GetToken(names.data(), word.data(), 0, 0);
        if (bit == 0) {
            return {0, "'" + std::string(word.data()) + "' is not an attribute (use " +
                           all_names() + ", None or a number)"};
        }
        // Or-ing -1 in would set all sixteen bits.
        if (bit != kNone)
            attributes = static_cast<uint16_t>(attributes | bit);
    }
    return {compact_mask_from_attributes(attributes), ""};
}

std::string format_attribute_mask(uint16_t compact_mask) {
    if ((compact_mask & kUnusedCompactBit) != 0)
        return std::to_string(compact_mask);
    const uint16_t attributes = attributes_from_compact_mask(compact_mask);
    std::string names;
    for (const AttributeBit& row : attribute_bits()) {
        if ((attributes & row.mask) != 0)
            names += (names.empty() ? "" : " ") + std::string(row.name);
    }
    return names.empty() ? "None" : names;
}

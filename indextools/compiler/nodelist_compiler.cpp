/*
 * Turns nodelist text into index records. Each line is split at its commas, changes the zone, net
 * or node in the shared context, and then has that context written as one record. Lines that give
 * only a node rely on the zone and net set by earlier lines, so the lines must be handled in file
 * order.
 */
#include "indextools/compiler/nodelist_compiler.h"

#include <algorithm>
#include <cstring>

#include "common/address.h"
#include "common/text_line_reader.h"
#include "stringlib/quarvel.h"

namespace {

enum NodelistPrefix : int32_t {
    kZone = 1,
    kRegion = 2,
    kHost = 3,
    kHub = 4,
    kPvt = 5,
    kDown = 6,
    kHold = 7,
};

// Letter case counts: "zone" is no prefix.
const TokenEntry kNodelistPrefixes[] = {
    {"Zone", kZone}, {"Region", kRegion}, {"Host", kHost}, {"Hub", kHub},
    {"Pvt", kPvt},   {"Down", kDown},     {"Hold", kHold}, {"", 0},
};

// Keeps the low 16 bits: 70000 becomes 4464.
uint16_t number_of(const char* text) {
    return static_cast<uint16_t>(decimal_value(text));
}

// A new zone clears net and node, and a new net clears the node: "Host,5020" in zone 2 gives
// 2:5020/0. Hub, Pvt, Down and Hold lines change only the node.
void apply_prefix(CompileContext& context, int32_t prefix, uint16_t number) {
    switch (prefix) {
        case kZone:
            context = CompileContext{number, 0, 0};
            break;
        case kRegion:
        case kHost:
            context.net = number;
            context.node = 0;
            break;
        default:
            context.node = number;
            break;
    }
}

}  // namespace

void compile_nodelist_line(Compilation& c, std::string_view text) {
    // A line is never longer than a read gives; the buffers below rely on it.
    char line[kTextLineMax + 1];
    const size_t length = std::min(text.size(), kTextLineMax);
    // A string_view need not end in a zero byte, which the string functions below need, so the
    // text is copied and ended here.
    std::memcpy(line, text.data(), length);
    line[length] = '\0';

    char field[kTextLineMax + 1];
    // Leading commas are skipped: for a node line this field is its number.
    const uint32_t after_prefix = substr(line, field, 0, ',');
    const char first = line[0];
    if (first == ';' || first == '\n' || first == '\r')
        return;
    // No prefix: ",7" in 2:450 gives 2:450/7.
    if (first == ',') {
        c.context.node = number_of(field);
        write_record(c);
        return;
    }
    // An unknown prefix writes no record and leaves the context as it was, so the next line goes
    // on from there.
    const int32_t prefix = GetToken(kNodelistPrefixes, field, 0, 1);
    if (prefix == 0) {
        c.console.print(std::string("Unknown nodelist prefix : ") + field + "\n");
        return;
    }
    char number[kTextLineMax + 1];
    // Reading goes on where the prefix ended: "Hub,100" gives 100.
    substr(line, number, after_prefix, ',');
    apply_prefix(c.context, prefix, number_of(number));
    write_record(c);
}

void compile_nodelist(Compilation& c, const std::string& path) {
    c.console.print("Compiling nodelist : " + path + "\n");
    auto file = open_text_file(c.fs, path);
    if (!file) {
        c.console.print("Can't open " + path + "\n");
        // Only noted here, so the rest of the control file is still worked through; run_koblex
        // then drops the new index.
        c.nodelist_missing = true;
        return;
    }
    TextLineReader reader(*file);
    std::string line;
    while (reader.next_line(line))
        compile_nodelist_line(c, line);
    // Progress lines begin with a carriage return and overwrite each other; this ends the last
    // one.
    c.console.print("\n");
}

/*
 * Checks which file names count as numbered nodelists, then which files a mask compiles and in
 * what order. The mask tests share a folder of one-line lists whose node numbers tell them apart
 * in the index. A mask that yields nothing must both print a message and set nodelist_missing.
 */
#include "indextools/compiler/nodelist_mask.h"

#include <gtest/gtest.h>

#include "testing/memory_folder.h"
#include "testing/string_console.h"

namespace {

TEST(NumericExtension, NumbersOtherThanZeroAndTheZeroForms) {
    // The extension's leading digits decide: "1ab" reads as 1 and passes, "a01" reads as 0 and
    // does not. Zero passes only when spelled 0, 00 or 000, so "0000" fails. A dot in a directory
    // name starts no extension.
    struct Case {
        const char* name;
        bool numeric;
    } cases[] = {
        {"NODELIST.123", true},  {"NODELIST.000", true},   {"NODELIST.00", true},
        {"NODELIST.0", true},    {"nodelist.007", true},   {"NODELIST.1ab", true},
        {"NODELIST.ZIP", false}, {"NODELIST.a01", false},  {"NODELIST", false},
        {"NODELIST.", false},    {"NODELIST.0000", false}, {"dir.5/NODELIST", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(has_numeric_extension(c.name), c.numeric) << c.name;
}

struct MaskFixture : ::testing::Test {
    testkit::MemoryFolder dir;
    testkit::StringConsole out;
    ProgressConsole console{out};
    IndexWriter index{dir.fs, dir.file("vorelin.ndx")};
    Compilation c{dir.fs, console, index, CompileContext{}};

    MaskFixture() {
        EXPECT_TRUE(index.create().ok());
        // Each list is one node line, so the records show which were compiled.
        dir.write("lists/NODELIST.130", ",130\n");
        // Written after 130 but compiled before it: the order is the search's, not that of
        // writing.
        dir.write("lists/NODELIST.123", ",123\n");
        dir.write("lists/nodelist.000", ",0\n");
        dir.write("lists/NODELIST.ZIP", ",999\n");
        dir.write("lists/NODELIST", ",998\n");
    }
    std::vector<uint16_t> nodes_written() {
        EXPECT_TRUE(index.finish());
        std::vector<uint16_t> nodes;
        for (const auto& r : decode_index_records(dir.read("vorelin.ndx")))
            nodes.push_back(r.node);
        return nodes;
    }
    static std::string progress(int node) {
        char line[64];
        // For these node numbers %05d gives the same digits as the console's own %-5.5d.
        std::snprintf(line, sizeof line, "\rAdding to Index : Zone:0000 Net:0000 Node:%05d\n",
                      node);
        return line;
    }
    std::string compiled(const std::string& name) {
        return "Compiling nodelist : " + dir.str() + "/lists/" + name + "\n";
    }
};

TEST_F(MaskFixture, NumericMaskTakesEveryNumberedListInDirectoryOrder) {
    compile_nodelist_mask(c, dir.str() + "/lists/NODELIST.*", MaskFilter::numeric_extension);
    // Letter case does not matter to the mask, so NODELIST.* finds nodelist.000 too; the filter
    // keeps out the ZIP file and the name without an extension.
    EXPECT_EQ(nodes_written(), (std::vector<uint16_t>{0, 123, 130}));
    // The text ends with a line feed although nothing is printed after the last list.
    EXPECT_EQ(out.text(), compiled("nodelist.000") + progress(0) + compiled("NODELIST.123") +
                              progress(123) + compiled("NODELIST.130") + progress(130));
}

TEST_F(MaskFixture, PlainMaskTakesEveryMatch) {
    compile_nodelist_mask(c, dir.str() + "/lists/NODELIST.1*", MaskFilter::any_file);
    compile_nodelist_mask(c, dir.str() + "/lists/*.Z?P", MaskFilter::any_file);
    EXPECT_EQ(nodes_written(), (std::vector<uint16_t>{123, 130, 999}));
}

// Either way the index would lack the nodes it was meant to hold.
TEST_F(MaskFixture, AMaskThatFindsNothingToCompileIsReported) {
    const std::string mask = dir.str() + "/lists/NODELIST.9*";
    compile_nodelist_mask(c, mask, MaskFilter::any_file);
    EXPECT_TRUE(c.nodelist_missing);
    // Cleared so that the second mask has to set it again by itself.
    c.nodelist_missing = false;
    const std::string zip_only = dir.str() + "/lists/*.ZIP";
    // This mask does match a file, but the filter turns it away, which counts as finding nothing.
    compile_nodelist_mask(c, zip_only, MaskFilter::numeric_extension);
    EXPECT_TRUE(c.nodelist_missing);
    EXPECT_EQ(out.text(),
              "Nodelists " + mask + " not found\n" + "Nodelists " + zip_only + " not found\n");
    // An index without records can still be finished.
    EXPECT_TRUE(nodes_written().empty());
}

}  // namespace

/*
 * Feeds control-file texts to run_control_file and checks the index records and the console text
 * that come out. The fixture joins a memory folder, a string console, an index writer and one
 * Compilation, whose context starts at 0:0/0 and carries on from command to command. A test writes
 * its nodelists first, calls run, then calls written, which must come last for the index because
 * it finishes the writer.
 */
#include "indextools/compiler/control_file.h"

#include <gtest/gtest.h>

#include "testing/memory_folder.h"
#include "testing/string_console.h"
#include "testing/string_file.h"

namespace {

using testkit::StringFile;

using Records = std::vector<IndexRecord>;

struct ControlFixture : ::testing::Test {
    testkit::MemoryFolder dir;
    testkit::StringConsole out;
    ProgressConsole console{out};
    IndexWriter index{dir.fs, dir.file("vorelin.ndx")};
    // Holds references to the members above, so these must stay declared before it.
    Compilation c{dir.fs, console, index, CompileContext{}};

    ControlFixture() { EXPECT_TRUE(index.create().ok()); }

    void run(std::string control_text) {
        StringFile control(control_text);
        run_control_file(c, control);
    }
    // The new index takes its name only in finish, so nothing can be decoded from vorelin.ndx
    // before that call.
    Records written() {
        EXPECT_TRUE(index.finish());
        return decode_index_records(dir.read("vorelin.ndx"));
    }
    std::string compiling(const std::string& name) {
        return "Compiling nodelist : " + dir.file(name) + "\n";
    }
};

TEST_F(ControlFixture, KeywordsInAnyCaseCommentsAndUnknownCommands) {
    dir.write("a list.txt", ",1\n");
    // Empty and blank lines pass silently, but a semicolon after a blank is no comment: it is
    // reported as an unknown keyword. The list's path keeps its inner blank and loses the blanks
    // and carriage return at its end.
    run(";S comment\n"
        "\n"
        "   \r\n"
        "nodelist " +
        dir.file("a list.txt") +
        "  \r\n"
        "NodeList    " +
        dir.file("a list.txt") +
        "\n"
        " ; indented comment\n"
        "NODELIST\t" +
        dir.file("a list.txt") +
        "\n"
        "COMPILE everything\n");
    EXPECT_EQ(written(), (Records{{0, 0, 1, 0}, {0, 0, 1, 0}}));
    const std::string progress = "\rAdding to Index : Zone:0000 Net:0000 Node:00001\n";
    // The tab is part of the keyword, which ends at the path's own blank.
    EXPECT_EQ(out.text(), compiling("a list.txt") + progress + compiling("a list.txt") + progress +
                              "Error : Unknown Nodelist Command : ;\n"
                              "Error : Unknown Nodelist Command : NODELIST\t" +
                              dir.file("a") +
                              "\n"
                              "Error : Unknown Nodelist Command : COMPILE\n");
}

TEST_F(ControlFixture, SegmentsAndAddressesSetTheContextThatListsContinue) {
    dir.write("seg", ",5\nHub,100\n,101\n");
    dir.write("nodes", ",7\n");
    run("NODELISTSEGMENT 2:450/3 " + dir.file("seg") + "\n" + "NODELIST " + dir.file("nodes") +
        "\n" + "ADDRESS 1:234/100.5@fidonet ignored words\n" + "NODELIST " + dir.file("nodes") +
        "\n" + "address\n");
    // The segment's node 3 gets no record; it only sets 2:450, which both lists then use. ADDRESS
    // writes 1:234/100 with point 0, dropping the .5, and the next list's ",7" becomes 1:234/7. An
    // address command without an argument writes 0:0/0.
    const Records expected = {{2, 450, 5, 0},   {2, 450, 100, 0}, {2, 450, 101, 0}, {2, 450, 7, 0},
                              {1, 234, 100, 0}, {1, 234, 7, 0},   {0, 0, 0, 0}};
    EXPECT_EQ(written(), expected);
}

TEST_F(ControlFixture, MasksNeedTheirWholeRestOfLine) {
    dir.write("node lists/NODELIST.101", ",101\n");
    dir.write("node lists/NODELIST.Z01", ",1\n");
    run("NODELISTMASKNUMERIC " + dir.file("node lists/NODELIST.*") + "\n" + "NODELISTMASK " +
        dir.file("node lists/*.Z01") + "\n" + "NODELISTMASK " + dir.file("node lists/*.arc") +
        "\n");
    // NODELIST.* also matches NODELIST.Z01, which the numeric form passes over; the second mask is
    // what adds node 1.
    EXPECT_EQ(written(), (Records{{0, 0, 101, 0}, {0, 0, 1, 0}}));
    EXPECT_EQ(out.text(), compiling("node lists/NODELIST.101") +
                              "\rAdding to Index : Zone:0000 Net:0000 Node:00101\n" +
                              compiling("node lists/NODELIST.Z01") +
                              "\rAdding to Index : Zone:0000 Net:0000 Node:00001\n"
                              "Nodelists " +
                              dir.file("node lists/*.arc") + " not found\n");
}

}  // namespace

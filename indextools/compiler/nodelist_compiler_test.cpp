/*
 * Passes nodelist lines to compile_nodelist_line, or a whole file to compile_nodelist, and
 * compares the records and the console text. The context in c carries from line to line, so an
 * expected record depends on the lines before it as well as its own. The records can be read only
 * once written has finished the index, so that comes after the last line compiled.
 */
#include "indextools/compiler/nodelist_compiler.h"

#include <gtest/gtest.h>

#include "testing/memory_folder.h"
#include "testing/string_console.h"

namespace {

using Records = std::vector<IndexRecord>;

// One compilation whose index lands in a temporary directory and whose
// console is not a terminal.
struct CompileFixture : ::testing::Test {
    testkit::MemoryFolder dir;
    testkit::StringConsole out;
    ProgressConsole console{out};
    IndexWriter index{dir.fs, dir.file("vorelin.ndx")};
    Compilation c{dir.fs, console, index, CompileContext{}};

    CompileFixture() { EXPECT_TRUE(index.create().ok()); }

    // Finishes the index too, so a test passes all its lines in one call.
    Records compile_lines(const std::vector<std::string>& lines) {
        for (const auto& line : lines)
            compile_nodelist_line(c, line);
        return written();
    }
    Records written() {
        EXPECT_TRUE(index.finish());
        return decode_index_records(dir.read("vorelin.ndx"));
    }
};

TEST_F(CompileFixture, PrefixesMoveTheContextAndWriteRecords) {
    const Records records = compile_lines({
        "Zone,2,Europe,Somewhere,Sysop,-Unpublished-,300,CM\n",
        ",5,Zone_node,Somewhere,Sysop,-Unpublished-,300,CM\n",
        "Region,24,Germany,Somewhere,Sysop,-Unpublished-,300,CM\n",
        ",1,Node,Somewhere,Sysop,-Unpublished-,300,CM\n",
        "Host,450,Net,Somewhere,Sysop,-Unpublished-,300,CM\n",
        "Hub,100,Hub,Somewhere,Sysop,-Unpublished-,300,CM\n",
        ",101,Node,Somewhere,Sysop,-Unpublished-,300,CM\n",
        "Pvt,102,P\n",
        "Down,103,D\n",
        "Hold,70000,H\n",
    });
    // Region and Host set the net and put the node back to 0: after 2:24/1, "Host,450" gives
    // 2:450/0. Hub, Pvt, Down, Hold and the empty prefix change only the node. Numbers are kept in
    // 16 bits, so 70000 becomes 70000 - 65536 = 4464.
    const Records expected = {
        {2, 0, 0, 0},     {2, 0, 5, 0},     {2, 24, 0, 0},    {2, 24, 1, 0},    {2, 450, 0, 0},
        {2, 450, 100, 0}, {2, 450, 101, 0}, {2, 450, 102, 0}, {2, 450, 103, 0}, {2, 450, 4464, 0}};
    EXPECT_EQ(records, expected);
    EXPECT_EQ(out.text(), "");  // the progress line waits for the next text
}

TEST_F(CompileFixture, SkippedAndUnknownLines) {
    // Starts in a known net, so that the last line's 2:450/7 shows that none of the lines before
    // it moved the context.
    c.context = CompileContext{2, 450, 0};
    const Records records = compile_lines({
        ";S Comment, with commas\n",
        "\n",
        "\r\n",
        "zone,3,lower case\n",
        "Boss,2:450/100\n",
        "Point,1,P\n",
        "garbage\n",
        ",7,after all that\n",
    });
    EXPECT_EQ(records, (Records{{2, 450, 7, 0}}));
    // Prefixes, unlike control-file keywords, must match in letter case. "garbage" has no comma,
    // so its prefix runs on through the line feed, and the message ends with two.
    EXPECT_EQ(out.text(),
              "Unknown nodelist prefix : zone\n"
              "Unknown nodelist prefix : Boss\n"
              "Unknown nodelist prefix : Point\n"
              "Unknown nodelist prefix : garbage\n\n");
}

TEST_F(CompileFixture, NumbersAsTheDecimalConversionReadsThem) {
    c.context = CompileContext{1, 1, 0};
    // -1 wraps to 65535, and " 12abc" gives 12: the leading blank is skipped and reading stops at
    // the first letter. "Host,,x" sets the net to 0, which is why the Hub record after it is
    // 1:0/0.
    const Records records =
        compile_lines({",,,\n", ",-1,x\n", ", 12abc,x\n", "Host,,x\n", "Hub,\n"});
    // ",,," has no field after its commas: node 0. "Host,,x" takes "x" as
    // its number, "Hub," with nothing after it takes 0.
    EXPECT_EQ(records,
              (Records{{1, 1, 0, 0}, {1, 1, 65535, 0}, {1, 1, 12, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}}));
}

TEST_F(CompileFixture, CompilesAFileAndReportsOneThatCannotBeOpened) {
    // The closing 0x1A byte, the DOS end-of-file mark, gives neither a record nor a message.
    dir.write("NODELIST.123", "Zone,2,Z\r\nHost,450,H\r\n,1,N\r\n\x1A");
    compile_nodelist(c, dir.file("NODELIST.123"));
    EXPECT_FALSE(c.nodelist_missing);
    compile_nodelist(c, dir.file("missing"));
    EXPECT_TRUE(c.nodelist_missing);
    // A missing list only sets the flag; the records already added stay, and it is the end of the
    // run that decides to drop the index.
    EXPECT_EQ(written(), (Records{{2, 0, 0, 0}, {2, 450, 0, 0}, {2, 450, 1, 0}}));
    EXPECT_EQ(out.text(), "Compiling nodelist : " + dir.file("NODELIST.123") +
                              "\n"
                              "\rAdding to Index : Zone:0002 Net:0000 Node:00000"
                              "\rAdding to Index : Zone:0002 Net:0450 Node:00000"
                              "\rAdding to Index : Zone:0002 Net:0450 Node:00001\n"
                              "Compiling nodelist : " +
                              dir.file("missing") + "\nCan't open " + dir.file("missing") + "\n");
}

}  // namespace

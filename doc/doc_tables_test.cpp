#include "doc/doc_tables.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "common/command_table.h"

namespace {

// The guard is needed only at the start of a line: the dot and quote inside "a mid.dle 'quote"
// stay bare, and in "`.x` first" the font change already stands before the dot.
TEST(RoffText, MakesRoffControlCharactersHarmless) {
    const struct {
        const char* markdown;
        const char* roff;
    } cases[] = {
        {"plain words", "plain words"},
        {".TP at the start", "\\&.TP at the start"},
        {"'quote at the start", "\\&'quote at the start"},
        {"a mid.dle 'quote", "a mid.dle 'quote"},
        {"shown as `\\r`", "shown as \\fB\\er\\fR"},
        {"level `-`", "level \\fB\\-\\fR"},
        {"`.x` first", "\\fB.x\\fR first"},
        {"an unclosed `code", "an unclosed \\fBcode\\fR"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roff_text(c.markdown), c.roff) << c.markdown;
}

TEST(ParseTableText, ReadsTabSeparatedRowsAndSkipsComments) {
    const auto rows = parse_table_text("# a comment\n\nA\tone\nB\ttwo words\n", 2);
    // Fatal on purpose, as the lines below index into the rows.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][0], "B");
    EXPECT_EQ(rows[1][1], "two words");
}

// "A one" is a single cell because blanks don't separate. The CR LF row does split into two cells
// and is refused for the CR left in the second.
TEST(ParseTableText, RefusesRowsOfTheWrongShape) {
    const char* const bad[] = {
        "A\tone\tthree\n",  // a cell too many
        "A one\n",          // blanks where a tab belongs
        "A\t\n",            // an empty cell
        "A\tone\r\n",       // a CR LF file
    };
    for (const char* text : bad)
        EXPECT_THROW(parse_table_text(text, 2), DocTableError) << text;
}

TEST(RenderMarkdown, WritesTheGuideTableForm) {
    const DocTable table{"t",
                         {{"Keyword", CellStyle::name},
                          {"Arguments", CellStyle::argument},
                          {"What it does", CellStyle::text}},
                         {{"QUIT", "", "end this script"}, {"OR", "a|b", "one `|` another"}}};
    EXPECT_EQ(render_markdown(table),
              "| Keyword | Arguments | What it does |\n"
              "|---|---|---|\n"
              "| `QUIT` |  | end this script |\n"
              "| `OR` | `a\\|b` | one `\\|` another |\n");
}

// The first table has two text columns, so its second text follows a .br and carries its title. In
// the second table the empty argument of QUIT must leave neither a blank nor italics in the tag.
TEST(RenderRoff, GivesOneTaggedParagraphPerRow) {
    const DocTable table{
        "t",
        {{"Macro", CellStyle::name}, {"Stands for", CellStyle::text}, {"Example", CellStyle::text}},
        {{"~L0H", "the hour", "`09`"}}};
    EXPECT_EQ(render_roff(table), ".TP\n\\fB~L0H\\fR\nthe hour\n.br\nExample: \\fB09\\fR\n");
    const DocTable commands{"c",
                            {{"Keyword", CellStyle::name},
                             {"Arguments", CellStyle::argument},
                             {"What it does", CellStyle::text}},
                            {{"GOTO", "label", "jump"}, {"QUIT", "", "end"}}};
    EXPECT_EQ(render_roff(commands),
              ".TP\n\\fBGOTO\\fR \\fIlabel\\fR\njump\n.TP\n\\fBQUIT\\fR\nend\n");
}

// A scratch copy of doc/tables whose command table can be edited.
class CommandDocumentation : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the name it picks over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/vorelin-doc-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }

    // The command descriptions with keyword `skip` left out and, when
    // `swap` is set, the first two rows exchanged.
    void write_commands(const std::string& skip, bool swap) {
        std::vector<std::string> lines;
        // An empty `skip` leaves all rows in. Taking the keywords from the code keeps the file in
        // step when commands are added.
        for (const CommandRow& row : kCommandRows) {
            if (row.keyword != skip)
                lines.push_back(std::string(row.keyword) + "\tdoes something");
        }
        if (swap)
            std::swap(lines[0], lines[1]);
        // Closed when the function returns, so the rows are on file before a test calls
        // load_doc_table.
        std::ofstream out(dir_ + "/commands.txt");
        for (const std::string& line : lines)
            out << line << "\n";
    }

    std::string dir_;
};

TEST_F(CommandDocumentation, JoinsTheArgumentsOfTheCommandTable) {
    write_commands("", false);
    const DocTable table = load_doc_table(dir_, "command");
    ASSERT_EQ(table.rows.size(), static_cast<size_t>(kKeywordCount));
    for (int i = 0; i < kKeywordCount; ++i) {
        EXPECT_EQ(table.rows[i][1], argument_summary(kCommandRows[i].arguments))
            << kCommandRows[i].keyword;
    }
}

// Leaving a keyword out moves the later ones up, so the first mismatch is at its own place and the
// error names it as what the code has. The swap puts LOGSTART first, where the code has OUTLOG.
TEST_F(CommandDocumentation, RefusesAMissingOrMisplacedCommand) {
    const struct {
        const char* skip;
        bool swap;
        const char* named;
    } cases[] = {
        {"EXISTFILE", false, "where the code has EXISTFILE"},
        {"QUIT", false, "where the code has QUIT"},
        {"", true, "documents LOGSTART where the code has OUTLOG"},
    };
    for (const auto& c : cases) {
        write_commands(c.skip, c.swap);
        try {
            load_doc_table(dir_, "command");
            // Reached when nothing was thrown. It doesn't end the test, so the remaining cases
            // still run.
            ADD_FAILURE() << "accepted without " << c.skip;
        } catch (const DocTableError& error) {
            // Looks for a part of the message, since the path, table id and row number stand in
            // front of it.
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
        }
    }
}

}  // namespace

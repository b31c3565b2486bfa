/*
 * Checks the line kinds, the split of a command line and the stripping of line ends, each with a
 * table of cases run through one loop.
 */
#include "common/script_line.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptLine, KindIsDecidedByTheFirstCharacterOnly) {
    struct Case {
        const char* line;
        ScriptLineKind kind;
    } cases[] = {
        {"", ScriptLineKind::blank},
        {"; note", ScriptLineKind::comment},
        {":label", ScriptLineKind::label},
        {" ; indented", ScriptLineKind::command},
        {" :indented", ScriptLineKind::command},
        {"\t", ScriptLineKind::command},
        {"OUTLOG x", ScriptLineKind::command},
    };
    for (const Case& c : cases)
        EXPECT_EQ(script_line_kind(c.line), c.kind) << c.line;
}

// A blank ends the run of prefixes, so " ; comment" has none, and its ';' is taken as an unknown
// keyword instead of starting a comment. Blanks inside the arguments stay as written.
TEST(ScriptLine, SplitsPrefixesKeywordAndArguments) {
    struct Case {
        const char* line;
        const char* prefixes;  // the flags set, in the order -&|^
        const char* keyword;
        const char* arguments;
        Command command;
    } cases[] = {
        {"OUTLOG  hello  world", "", "OUTLOG", "hello  world", Command::OUTLOG},
        {"-&subj x", "-&", "subj", "x", Command::SUBJ},
        {"^|-TOADR 2:5020/1", "-|^", "TOADR", "2:5020/1", Command::TOADR},
        {"- DUPE", "-", "DUPE", "", Command::DUPE},
        {"-", "-", "", "", Command::none},
        {" ; comment", "", ";", "comment", Command::none},
        {"jmp end", "", "jmp", "end", Command::GOTO},
        {"OUTLG x", "", "OUTLG", "x", Command::none},
        {"\t", "", "\t", "", Command::none},
    };
    for (const Case& c : cases) {
        const CommandLineParts parts = split_command_line(c.line);
        // The flags don't record the order they were written in, so they are put in a fixed one:
        // "^|-" compares as "-|^".
        std::string prefixes;
        prefixes += parts.prefixes.negation ? "-" : "";
        prefixes += parts.prefixes.and_ ? "&" : "";
        prefixes += parts.prefixes.or_ ? "|" : "";
        prefixes += parts.prefixes.xor_ ? "^" : "";
        EXPECT_EQ(prefixes, c.prefixes) << c.line;
        EXPECT_EQ(parts.keyword, c.keyword) << c.line;
        // substr throws when the position is past the end, so cases without arguments also check
        // that it stays within the line.
        EXPECT_EQ(parts.line.substr(parts.position), c.arguments) << c.line;
        EXPECT_EQ(parts.command, c.command) << c.line;
    }
}

// In ": \n" a keep of 1 stops the loop at the colon; in "a\t \n" the tab stops it.
TEST(ScriptLine, StripsLineEndsAndBlanksButNotTabs) {
    struct Case {
        std::string line;
        size_t keep;
        std::string stripped;
    } cases[] = {
        {"a \r\n", 0, "a"},
        {"a\t \n", 0, "a\t"},
        {": \n", 1, ":"},
        {"  \r", 0, ""},
    };
    for (Case& c : cases) {
        strip_line_end(c.line, c.keep);
        EXPECT_EQ(c.line, c.stripped);
    }
}

}  // namespace

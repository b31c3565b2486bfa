/*
 * Runs script texts through the macro expander against the fixture's message and configuration and
 * compares the results. Most tests are tables whose rows pair an input with its exact expected
 * text; the time comes from the constants below, so no result depends on the day the tests run.
 * Tests that need other header texts overwrite the fixture's message first, since the macros read
 * it at the moment of expansion. The last two tests use expand_field_macros, which also reports
 * whether a macro brought a directory into the field.
 */
#include "tracker/compose/line_macros.h"

#include <gtest/gtest.h>

#include "tests/support/local_time.h"
#include "tracker/compose/compose_test_support.h"

namespace {

// Day, hour, minute and second are all below ten, so the zero flag shows in each: 5:4:9 becomes
// 05:04:09. Sunday is weekday 0.
const platform::LocalTime kDecember = testsupport::local_time(2003, 12, 7, 5, 4, 9, 0);  // a Sunday
// A one-digit month and a weekday other than 0, a Wednesday: month 3 gives "03" with the zero flag
// and "3" without it.
const platform::LocalTime kMarch = testsupport::local_time(2003, 3, 5, 23, 58, 7, 3);
// The two-digit year 10 needs no padding, unlike the 3 of 2003.
const platform::LocalTime kJanuary = testsupport::local_time(2010, 1, 31, 0, 0, 0, 0);

// Holds the time by reference, so a case must name an object that outlives the table, as the
// constants above do.
struct LineCase {
    const platform::LocalTime& time;
    const char* line;
    const char* expected;
};

using LineMacros = composetest::ComposeFixture;

// A failed macro takes its selector with it: "~HX rest" leaves " rest", and "~L?." leaves only the
// full stop. With "~B" just the two characters go, so "~BC" gives "C", because B starts no macro
// of script lines. A macro or '~' cut off by the end of the text writes nothing.
TEST_F(LineMacros, ExpandsMessageDataAndDropsWhatIsNoMacro) {
    const LineCase cases[] = {
        {kDecember, "plain text stays", "plain text stays"},
        {kDecember, "Hello ~FN,~~", "Hello John Smith,~"},
        {kDecember, "~fn|~Fa|~f3|~DN|~da|~D3",
         "John Smith|2:345/1.5@fidonet|2:345/1|Jane Doe|2:345/2|2:345/2"},
        {kDecember, "~HD/~hs", "05 Dec 03  10:11:12/Hello there"},
        {kDecember, "~V ~n", "3.10.Beta1/Win32 Vorelin Node"},
        {kDecember, "a~xb", "ab"},
        {kDecember, "~HX rest", " rest"},
        {kDecember, "~F! ~DX ~L?.", "  ."},
        {kDecember, "~BC ~bt ~BK", "C t K"},
        {kDecember, "end~", "end"},
        {kDecember, "abc ~F", "abc "},
        {kDecember, "~H", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expand_line_macros(tracker.config.record, message, c.time, c.line), c.expected)
            << c.line;
}

// After ~LO, ~LW and ~LY one more character is always consumed as the selector. 'I' (or '2' for
// the year) asks for the number, and anything else gives the name or the full year and disappears:
// "~LO x" becomes "Decx", without the space. The zero flag changes neither the weekday number nor
// the four-digit year. In "~L00!" the second 0 is read as a selector, matches nothing and is
// dropped.
TEST_F(LineMacros, TimeMacrosUseTheRunTimeAndTheZeroFlag) {
    const LineCase cases[] = {
        {kDecember, "~LH:~LM:~LS ~L0H:~L0M:~L0S", "5:4:9 05:04:09"},
        {kDecember, "~LA ~L0a", "7 07"},
        {kDecember, "~LO x", "Decx"},
        {kDecember, "~LOI ~loi", "12 12"},
        {kMarch, "~L0OI ~LOI ~L0O.", "03 3 Mar"},
        {kJanuary, "~LO.", "Jan"},
        {kDecember, "~LWI ~L0WI ~LW.", "0 0 Sun"},
        {kMarch, "~LWI ~lw?", "3 Wed"},
        {kMarch, "~LY2 ~L0Y2 ~LYx ~L0Yx", "3 03 2003 2003"},
        {kJanuary, "~L0Y2", "10"},
        {kDecember, "~LX! ~L00! ~LOO!", "! ! Dec!"},
        {kDecember, "cut ~LO", "cut Dec"},
        {kDecember, "cut ~LW", "cut Sun"},
        {kDecember, "cut ~L0Y", "cut 2003"},
        {kDecember, "cut ~L0", "cut "},
        {kDecember, "cut ~L", "cut "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expand_line_macros(tracker.config.record, message, c.time, c.line), c.expected)
            << c.line;
    // The clock is not read: the run's time counts.
    clock.start_ticking();
    // Both sevens are the seconds of kMarch, as passed in.
    EXPECT_EQ(expand_line_macros(tracker.config.record, message, kMarch, "~LS ~LS"), "7 7");
}

TEST_F(LineMacros, HeaderTextsStopAtTheirNulAndFieldWidth) {
    // The length is given because a plain literal would end at its NUL and never hold the "hn"
    // behind it.
    message.file.header().from_name = std::string("Jo\0hn", 5);
    // 80 characters are more than the 72 of the subject field, so the width has to do the cutting.
    message.file.header().subject = std::string(80, 's');
    EXPECT_EQ(expand_line_macros(tracker.config.record, message, kDecember, "~FN"), "Jo");
    EXPECT_EQ(expand_line_macros(tracker.config.record, message, kDecember, "~HS"),
              std::string(72, 's'));
}

// A text that fills its whole field has no NUL: it is all of the field.
TEST_F(LineMacros, HeaderTextsThatFillTheirFieldAreGivenWhole) {
    // The expected lengths are the field widths: 36 for each name, 72 for the subject and 20 for
    // the date. The bars between them show that no text runs on into its neighbour.
    store_full_width_header();
    EXPECT_EQ(expand_line_macros(tracker.config.record, message, kDecember, "~FN|~DN|~HS|~HD"),
              std::string(36, 'f') + "|" + std::string(36, 't') + "|" + std::string(72, 's') + "|" +
                  std::string(20, 'd'));
}

TEST_F(LineMacros, ExpansionIsCutAtTheLineLimit) {
    message.file.header().subject = std::string(71, 's');
    // 250 written characters and 71 from the subject make 321; the limit of 255 leaves room for
    // five of the subject's.
    const std::string line = std::string(250, 'a') + "~HS";
    const std::string expanded =
        expand_line_macros(tracker.config.record, message, kDecember, line);
    EXPECT_EQ(expanded, std::string(250, 'a') + std::string(5, 's'));
    EXPECT_EQ(kScriptLineLimit, 255u);

    // 244 and the subject's 11 make exactly 255, which is kept whole: the limit itself is still
    // allowed.
    const std::string fits = std::string(244, 'a') + "~HS";
    message.file.header().subject = "eleven char";
    EXPECT_EQ(expand_line_macros(tracker.config.record, message, kDecember, fits).size(), 255u);
}

// Which fields a macro turned into a path that leaves where the script
// meant it to stay.
TEST_F(LineMacros, AFieldKnowsWhenAMacroPutADirectoryIntoIt) {
    // `subject` is what ~HS inserts and `field` is what the script wrote, so each row shows which
    // of the two a separator or dot came from.
    struct Case {
        const char* subject;
        const char* field;
        const char* expected;
        bool made_path;
    } cases[] = {
        {"report", "out/~HS.txt", "out/report.txt", false},
        {"../../escaped/pwn", "flags/~HS", "flags/../../escaped/pwn", true},
        {"a\\b", "out/~HS", "out/a\\b", true},
        {"..", "out/~HS/x", "out/../x", true},
        {".", "out/~HS.", "out/..", true},  // one dot from the macro, one written
        {"...", "out/~HS", "out/...", false},
        {"x..y", "~HS", "x..y", false},
        {".", "out/~HS", "out/.", false},
        {"", "../shared/~HS", "../shared/", false},  // the script's own ".." is its choice
        {"Re: hi", "~HS", "Re: hi", false},
    };
    for (const auto& c : cases) {
        message.file.header().subject = c.subject;
        const ExpandedField field =
            expand_field_macros(tracker.config.record, message, kDecember, c.field);
        // A flagged field still carries its complete text. The expansion reports the directory and
        // does not remove it, so a caller has to look at macro_made_path before using the text as
        // a path.
        EXPECT_EQ(field.text, c.expected) << c.field;
        EXPECT_EQ(field.macro_made_path, c.made_path) << c.subject << " in " << c.field;
    }
    // The address macros hold a '/': an address in a file name is refused.
    EXPECT_TRUE(
        expand_field_macros(tracker.config.record, message, kDecember, "~FA.flg").macro_made_path);
}

// A separator past the cut never reaches the file system.
TEST_F(LineMacros, OnlyWhatIsLeftAfterTheCutCounts) {
    // The '/' is the seventh character of the subject, but only five fit behind the 250 written
    // ones, so it is cut off before it could count.
    message.file.header().subject = "abcdef/x";
    const ExpandedField field = expand_field_macros(tracker.config.record, message, kDecember,
                                                    std::string(250, 'a') + "~HS");
    EXPECT_EQ(field.text, std::string(250, 'a') + "abcde");
    EXPECT_FALSE(field.macro_made_path);
}

}  // namespace

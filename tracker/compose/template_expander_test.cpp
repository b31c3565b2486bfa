/*
 * Expands small templates and compares the text, the result code and the console log with what is
 * expected. Most tests go through expand(), whose buffer starts with "<"; those that need another
 * result or keep one buffer over two calls use expand_template directly. A test changes the
 * fixture's message or clock first, then expands.
 */
#include "tracker/compose/template_expander.h"

#include <gtest/gtest.h>

#include "testing/fault_file_system.h"
#include "tracker/compose/compose_test_support.h"

namespace {

using namespace std::string_literals;

struct TemplateCase {
    std::string text;
    std::string expected;
};

struct TemplateExpander : composetest::ComposeFixture {
    // Expands `text` as the template file tpl.txt into a buffer that already
    // holds "<" so that appending is seen.
    std::string expand(const std::string& text, TemplateTarget target = TemplateTarget::file) {
        node.write("tpl.txt", text);
        std::string output = "<";
        // Any other result fails the test here, so templates meant to fail call expand_template
        // themselves.
        EXPECT_EQ(expand_template(tracker.env.fs, tracker.log, tracker.config.record,
                                  tracker.env.clock, message, node.file("tpl.txt"), target, output),
                  TemplateResult::expanded);
        return output;
    }
};

TEST_F(TemplateExpander, ExpandsMacrosAndCopiesEveryOtherByte) {
    // The character after ~LO, ~LW or ~LY is consumed as a selector even when it selects nothing:
    // "~LO end" gives Dec and loses its space, while "~LOI" gives 12. An unknown item such as ~HX
    // vanishes, but "~x" loses only its tilde. In the cut cases the template ends inside a macro:
    // a missing selector gives the default form, a missing item gives nothing.
    const TemplateCase cases[] = {
        {"Hello ~FN,~~", "<Hello John Smith,~"},
        {"line\r\nnext\0\x01x"s, "<line\r\nnext\0\x01x"s},
        {"~fA ~F3 ~dn ~DA ~d3", "<2:345/1.5@fidonet 2:345/1 Jane Doe 2:345/2 2:345/2"},
        {"~HD|~HS|~V|~N", "<05 Dec 03  10:11:12|Hello there|3.10.Beta1/Win32|Vorelin Node"},
        {"~x and ~!", "<x and !"},
        {"~HX rest ~FZ~DZ~BX.", "< rest ."},
        {"~LO end", "<Decend"},
        {"~LOI ~L0OI ~LWI ~LW. ~LY2 ~L0Y2 ~LYx ~L0Yx", "<12 12 0 Sun 3 03 2003 2003"},
        {"~LH:~L0M:~L0S ~LA", "<5:04:09 7"},
        {"~LQ~L0Q~L00.", "<."},
        {"ends in ~", "<ends in ~"},
        {"cut ~LO", "<cut Dec"},
        {"cut ~LW", "<cut Sun"},
        {"cut ~LY", "<cut 2003"},
        {"cut ~L0O", "<cut Dec"},
        {"cut ~H", "<cut "},
        {"cut ~L0", "<cut "},
        {"cut ~B", "<cut "},
        {"", "<"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expand(c.text), c.expected) << c.text;
    EXPECT_EQ(console.text(), "");
}

TEST_F(TemplateExpander, HeaderTextsThatFillTheirFieldAreGivenWhole) {
    // Each field is filled with its own letter, so reading past the end of one would show up as
    // the next field's letter.
    store_full_width_header();
    EXPECT_EQ(expand("~FN|~DN|~HS|~HD"), "<" + std::string(36, 'f') + "|" + std::string(36, 't') +
                                             "|" + std::string(72, 's') + "|" +
                                             std::string(20, 'd'));
}

TEST_F(TemplateExpander, BodyMacrosCopyTheCurrentMessageEachTimeFromItsStart) {
    // A copy that went on from where the last one stopped would leave the second pair of brackets
    // in the ~BK case empty.
    const TemplateCase cases[] = {
        {"[~BC]", "<[Hi\r@MSGID: 2:345/1 1234abcd\r-+- X\r + Origin: Y (1:1/1)\r]"},
        {"[~bt]", "<[Hi\r-+- X\r + Origin: Y (1:1/1)\r]"},
        {"[~BK][~Bk]", "<[@MSGID: 2:345/1 1234abcd\r][@MSGID: 2:345/1 1234abcd\r]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expand(c.text), c.expected) << c.text;
}

TEST_F(TemplateExpander, TimeIsReadAnewForEachMacro) {
    clock.start_ticking();
    // The clock moves on one second per reading: 09, 10, then 11 for ~LX, which prints nothing but
    // still takes a reading, so the last macro shows 12.
    EXPECT_EQ(expand("~L0S ~L0S ~LX ~L0S"), "<09 10  12");
}

TEST_F(TemplateExpander, BodyMacroOfAClosedMessageLogsAndTheRestIsExpanded) {
    message.file.close();
    // A closed message only costs the macro its text: nothing stands between a and b, and the
    // result is still expanded.
    EXPECT_EQ(expand("a~BCb ~FN"), "<ab John Smith");
    EXPECT_EQ(console.text(), "Error : Error processing ~B macros : Message file does not exist\n");
}

TEST_F(TemplateExpander, BodyMacroOfAnUnreadableMessageFailsTheWholeText) {
    testkit::FaultFileSystem faults(node.fs);
    // Only the first read through `faults` fails. The first template never touches the body, so
    // the failure is still pending when ~BK reads it.
    faults.fail_nth(testkit::FsOp::read, 1);
    store_body(composetest::kSampleBody, faults);
    node.write("tpl.txt", "~FN ~DN\r");
    std::string output;
    EXPECT_EQ(expand_template(tracker.env.fs, tracker.log, tracker.config.record, tracker.env.clock,
                              message, node.file("tpl.txt"), TemplateTarget::file, output),
              TemplateResult::expanded)
        << "a template without body macros does not need the body";
    node.write("tpl.txt", "~FN ~BK ~DN\r");
    // ~FN is already in the buffer when ~BK fails, so a caller must go by the result and drop the
    // text.
    EXPECT_EQ(expand_template(tracker.env.fs, tracker.log, tracker.config.record, tracker.env.clock,
                              message, node.file("tpl.txt"), TemplateTarget::file, output),
              TemplateResult::body_unreadable);
    EXPECT_EQ(console.text(), "Error : Error processing ~B macros : Can't read message file\n");
}

TEST_F(TemplateExpander, ControlLineCutShortEndsTheCopyNotTheTemplate) {
    store_body("Hi\r\x01MSGID: 2:345/1"s + '\0' + "rest\r");
    // The zero byte ends the body inside the control line, so "rest" is never copied. ~BT logs the
    // cut as well, though it leaves that line out: three macros, three log lines.
    EXPECT_EQ(expand("~BT|~BC|~BK|end"), "<Hi\r|Hi\r@MSGID: 2:345/1|@MSGID: 2:345/1|end");
    EXPECT_EQ(console.text(),
              "Debug : <-WriteBody EOF or Zero in kludge line\n"
              "Debug : <-WriteBody EOF or Zero in kludge line\n"
              "Debug : <-WriteBody EOF or Zero in kludge line\n");
}

// Only the template's own line feeds change; what a macro inserts is data.
TEST_F(TemplateExpander, MessageTextGetsCarriageReturnsWhereTheTemplateHasLineFeeds) {
    // The byte before a line feed is looked up in the template, not in the output. In "\n\n" the
    // output already ends in a carriage return at the second line feed, which must still be
    // converted.
    const TemplateCase cases[] = {
        {"a\nb\n\nc", "<a\rb\r\rc"},
        {"a\r\nb\r\n", "<a\r\nb\r\n"},
        {"\n~FN\n", "<\rJohn Smith\r"},
        {"\r~FN\n", "<\rJohn Smith\r"},
    };
    for (const TemplateCase& c : cases) {
        EXPECT_EQ(expand(c.text, TemplateTarget::message_text), c.expected) << c.text;
        EXPECT_EQ(expand(c.text, TemplateTarget::file).find('\n') == std::string::npos,
                  c.text.find('\n') == std::string::npos)
            << "a file keeps the template's bytes";
    }
}

TEST_F(TemplateExpander, TemplateThatCannotBeReadLogsAndAppendsNothing) {
    // A directory opens on this platform but cannot be read. An error unless
    // the caller has a fall-back; the system's reason ends the line.
    std::string output = "<";
    EXPECT_EQ(expand_template(tracker.env.fs, tracker.log, tracker.config.record, tracker.env.clock,
                              message, node.file("missing.tpl"), TemplateTarget::file, output),
              TemplateResult::not_opened);
    // The level '^' makes this a warning, and the reason comes from what stands at the name, not
    // from the failed read.
    EXPECT_EQ(expand_template(tracker.env.fs, tracker.log, tracker.config.record, tracker.env.clock,
                              message, node.str(), TemplateTarget::file, output, {}, '^'),
              TemplateResult::not_opened);
    EXPECT_EQ(output, "<");
    EXPECT_EQ(console.text(), "Error : Can't open " + node.file("missing.tpl") +
                                  ": No such file or directory\n"
                                  "Warning : Can't open " +
                                  node.str() + ": a directory\n");
}

}  // namespace

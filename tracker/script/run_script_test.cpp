/*
 * Checks the interpreter from outside: a test writes a script, runs it with the real handlers and
 * compares the log lines it leaves. The scripts exercise prefixes, jumps, break mode, the
 * per-message limits and the ways a script ends. Runs within a test share one message, so its jump
 * count, output count and failure mark carry over until the test resets them. The last test stands
 * apart and checks the command table alone.
 */
#include "tracker/script/run_script.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/command_table.h"
#include "common/fatal_exit.h"
#include "tests/support/tracker_fixture.h"
#include "tracker/script/script_test_handlers.h"

namespace {

// The message is never opened, so its file counts as closed; scripts still run because
// removed_message_mode is left as the fixture has it, and only the mode test changes it.
struct RunScriptFixture : ::testing::Test, testkit::TrackerFixture {
    ComposeMemory compose;
    DeliveryMemory delivery;
    ScriptMemory script_memory;
    MessageState message;

    RunScriptFixture() {
        node.config.log_mask = 0xFFFF & ~0x0080;  // no debug lines
        // Copied after the mask is set. Tests that change a setting later do so in
        // tracker.config.record, which is what the interpreter reads.
        tracker.config.record = node.config;
    }

    // Runs `script` and returns the log lines it wrote. Each script is a
    // run of its own: one written within the same clock tick as the one
    // before, at the same size, is not taken for it.
    std::vector<std::string> run(const std::string& script) {
        node.write("test.scr", script);
        script_memory.scripts = ScriptCache();
        run_script(tracker, script_memory, message,
                   script_test_handlers(compose, delivery, script_memory), "test.scr");
        auto lines = node.log_lines();
        // Removed so that the next run returns only its own lines.
        node.remove("vorelin.log");
        return lines;
    }
};

using Lines = std::vector<std::string>;

TEST_F(RunScriptFixture, LogCommandsAndDecoration) {
    EXPECT_EQ(run(""), Lines{});
    EXPECT_EQ(run("; only a comment\n\n:label\n"), Lines{});
    // Keywords match in any case, the double blank inside the text is kept and the blank before
    // the line end is dropped. The decoration is used up by the first line logged, so "two" stays
    // bare.
    EXPECT_EQ(run("outlog hello  world \r\nLOGSTART <\nLogEnd >\nOUTLOG one\nOUTLOG two\n"),
              (Lines{"-  hello  world", "-  <one>", "-  two"}));
    EXPECT_EQ(run("LOGSTART [\nLOGDROP\nOUTLOG plain\n"), Lines{"-  plain"});
    // A failed action says so, and the script goes on.
    EXPECT_EQ(run("pack crash 2:5020/1\nOUTLOG after\n"),
              (Lines{"!  Message file does not exist", "-  after"}));
}

// The debug level names every command line as it is parsed; without it,
// nothing of that shows.
TEST_F(RunScriptFixture, TheDebugLevelNamesEachCommandParsed) {
    EXPECT_EQ(run("OUTLOG a\n; note\nquit\n"), Lines{"-  a"});
    tracker.config.record.log_mask = 0xFFFF;
    // The comment line is not named, and the keyword shows as the script spells it: 'quit', not
    // 'QUIT'.
    EXPECT_EQ(run("OUTLOG a\n; note\nquit\n"),
              (Lines{"~  Parsing script command : 'OUTLOG'", "-  a",
                     "~  Parsing script command : 'quit'"}));
}

TEST_F(RunScriptFixture, ADecorationEndsWithItsScriptRun) {
    // The first script sets a decoration and logs nothing, so only the end of its run can clear it
    // before the second script logs.
    EXPECT_EQ(run("LOGSTART <\nLOGEND >\n"), Lines{});
    EXPECT_EQ(run("OUTLOG next message\n"), Lines{"-  next message"});
}

TEST_F(RunScriptFixture, AJumpFindsLinesTheScriptAddedToItself) {
    // The label is not in the script as first read; GOTO finds it only if the text is read again
    // after the append.
    node.write("more.tpl", ":later\nOUTLOG found\n");
    EXPECT_EQ(run("NOBREAK\nAPPENDTOFILE more.tpl test.scr\nGOTO later\n"),
              (Lines{"%  Appending template more.tpl to file test.scr", "-  found"}));
}

TEST_F(RunScriptFixture, ScriptEndsOnUnknownCommandsMissingLabelsAndQuit) {
    // Some cases turn on a single character: a blank before ";" makes the line a command, and ":
    // spaced" is a label whose name starts with a blank. In the last one the reader cuts the long
    // line after 254 characters, 7 of "OUTLOG " and 247 x, and the remaining 260 - 247 = 13 are
    // read as a line of their own.
    const std::pair<std::string, Lines> cases[] = {
        {"OUTLOG a\nFROBNICATE x\nOUTLOG b\n",
         {"-  a", "!  Unknown command 'FROBNICATE' in script test.scr"}},
        {" ;not a comment\nOUTLOG b\n", {"!  Unknown command ';not' in script test.scr"}},
        {"\t\nOUTLOG b\n", {"!  Unknown command '\\t' in script test.scr"}},
        {"-&\nOUTLOG b\n", {"!  Unknown command '' in script test.scr"}},
        {"OUTLOG a\nQUIT\nOUTLOG b\n", {"-  a"}},
        {"GOTO nowhere\nOUTLOG b\n", {"!  Label nowhere no found"}},
        {"GOTO  spaced\n: spaced\nOUTLOG b\n", {"!  Label spaced no found"}},
        {"OUTLOG " + std::string(260, 'x') + "\n",
         {"-  " + std::string(247, 'x'),
          "!  Unknown command '" + std::string(13, 'x') + "' in script test.scr"}},
    };
    for (const auto& [script, expected] : cases)
        EXPECT_EQ(run(script), expected) << script;
}

TEST_F(RunScriptFixture, JumpsFindTheFirstLabelInEitherDirection) {
    // GOTO passes over :a to the first :b, JMP goes back to :a, and QUIT ends the script there;
    // the second :b is never reached.
    EXPECT_EQ(run("GOTO b\n:a\nOUTLOG at a\nQUIT\n:b\nOUTLOG at b\nJMP a\n:b\nOUTLOG second b\n"),
              (Lines{"-  at b", "-  at a"}));
    EXPECT_EQ(run("GOTO Label\n:label\nOUTLOG found\n"), Lines{"!  Label Label no found"});
    EXPECT_EQ(run("NOCASE\nGOTO Label\n:label\nOUTLOG found\n"), Lines{"-  found"});
    EXPECT_EQ(run("NOCASE\nREALCASE\nGOTO Label\n:label  \nOUTLOG found\n"),
              Lines{"!  Label Label no found"});
}

TEST_F(RunScriptFixture, AScriptThatJumpsForEverEndsForThisMessage) {
    const Lines stopped{"!  Too many jumps (1000) for this message; script test.scr ends"};
    EXPECT_EQ(run(":a\nGOTO a\nOUTLOG never\n"), stopped);
    // The loop above has used up the message's jumps; without the reset the next script would stop
    // at its first one.
    message.jumps = 0;
    // The condition stays false, so JNE jumps each time; NOBREAK keeps that false result from
    // ending the script first.
    EXPECT_EQ(run("NOBREAK\n:loop\nFROMNAME nobody\nJNE loop\nOUTLOG never\n"), stopped);
    // The count is the message's: a later script over it ends at its first jump.
    EXPECT_EQ(run("GOTO b\n:b\nOUTLOG not reached\n"), stopped);
    message.jumps = 0;
    EXPECT_EQ(run("GOTO b\n:b\nOUTLOG reached\n"), Lines{"-  reached"});
}

// A loop of actions that make mail ends at the message's limit of outputs,
// well before the jump limit: the action past it is not done, counts as a
// failed hand-over (a later DELETE keeps the message), and ends the script.
TEST_F(RunScriptFixture, AMessageMakesAtMostItsLimitOfOutputsInARun) {
    node.write("t.tpl", "Hello\r");
    const std::string make = "MAKEMSG \"A\" 2:5020/1 \"B\" 2:5020/2 \"S\" t.tpl\n";
    const std::string stopped =
        "!  Too many messages, packets, postings and programs (100) for this message; MAKEMSG "
        "not done, script test.scr ends";
    const Lines lines = run(":a\n" + make + "GOTO a\n");
    // 100 created messages and the one line that refuses the next. The loop has then made 100
    // jumps, far from the 1000 at which jumps would stop it.
    ASSERT_EQ(lines.size(), 101u);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "#  Created Message"), 100);
    EXPECT_EQ(lines.back(), stopped);
    EXPECT_TRUE(message.hand_over_failed);
    // The count is the message's: a later script over it makes nothing more.
    EXPECT_EQ(run("OUTLOG before\n" + make + "OUTLOG after\n"), (Lines{"-  before", stopped}));
    // A fresh state drops the output count along with the failure mark.
    message = MessageState();
    EXPECT_EQ(run(make), Lines{"#  Created Message"}) << "the next message starts afresh";
}

TEST_F(RunScriptFixture, NegatedActionsEndTheScriptInBreakModeAndSteerJumpsWithout) {
    // "-" before an action negates the result it left untouched.
    EXPECT_EQ(run("-OUTLOG a\nOUTLOG b\n"), Lines{"-  a"});
    // No line follows, so the pending negation is never applied.
    EXPECT_EQ(run("-OUTLOG a\n"), Lines{"-  a"}) << "a false result on the last line has no effect";
    // The comment line is enough to apply the negation and end the script.
    EXPECT_EQ(run("-OUTLOG a\n; comment\nOUTLOG b\n"), Lines{"-  a"});
    // The negated result is false at JE, which does not jump, so "no" is logged; JNE then skips
    // "yes".
    EXPECT_EQ(run("NOBREAK\n-OUTLOG a\nJE yes\nOUTLOG no\nJNE end\n:yes\nOUTLOG yes\n:end\n"),
              (Lines{"-  a", "-  no"}));
    // If the flag were toggled, the result would still be true, JE would jump and "no" would be
    // absent. "yes" is reached by falling through.
    EXPECT_EQ(run("NOBREAK\n--OUTLOG a\nJE yes\nOUTLOG no\n:yes\nOUTLOG yes\n"),
              (Lines{"-  a", "-  no", "-  yes"}))
        << "two negations are one: the flag is set, not toggled";
    // The BREAK line itself still runs, as break mode is off when it is read; the line after it is
    // the first one to be stopped.
    EXPECT_EQ(run("NOBREAK\n-OUTLOG a\nBREAK\nOUTLOG b\n"), (Lines{"-  a"}))
        << "break mode is tested before each line, with the result still false";
}

TEST_F(RunScriptFixture, ScriptsRunInListOrderAndAMissingScriptIsFatal) {
    node.write("a.scr", "OUTLOG a\nQUIT\nOUTLOG not reached\n");
    node.write("b.scr", "OUTLOG b\n");
    // QUIT ends only a.scr, so b.scr must still run before the missing script stops the program.
    tracker.config.scripts = {{"a.scr"}, {"b.scr"}, {"missing.scr"}};
    // Stands in the folder beforehand so that the last check can show that the fatal exit removes
    // it.
    node.write("vorelin.bsy", "");
    try {
        run_scripts(tracker, script_memory, message,
                    script_test_handlers(compose, delivery, script_memory));
        FAIL() << "a missing script ends the program";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, 5);
    }
    EXPECT_EQ(
        node.log_lines(),
        (Lines{"-  a", "-  b", "!  Can't open script missing.scr: No such file or directory"}));
    EXPECT_FALSE(node.exists("vorelin.bsy"));
}

TEST_F(RunScriptFixture, RemovedMessageModeDecidesWhetherScriptsGoOn) {
    node.write("a.scr", "OUTLOG a\nOUTLOG a2\n");
    node.write("b.scr", "OUTLOG b\n");
    tracker.config.scripts = {{"a.scr"}, {"b.scr"}};
    ASSERT_TRUE(message.file.closed());  // never opened: as after MOVE or DELETE
    // Mode 0 ignores the closed file. In modes 1 and 2 even the first script ends at its first
    // line, before it can log, so these two cases look alike here and are told apart below.
    const std::pair<uint16_t, Lines> cases[] = {
        {0, {"-  a", "-  a2", "-  b"}},
        {1, {}},
        {2, {}},
    };
    for (const auto& [mode, expected] : cases) {
        tracker.config.record.removed_message_mode = mode;
        run_scripts(tracker, script_memory, message,
                    script_test_handlers(compose, delivery, script_memory));
        EXPECT_EQ(node.log_lines(), expected) << "mode " << mode;
        node.remove("vorelin.log");
    }
    // Mode 1 still opens every later script, mode 2 none.
    tracker.config.scripts.push_back({"missing.scr"});
    // The loop returns after a.scr and never gets to the missing script.
    tracker.config.record.removed_message_mode = 2;
    EXPECT_NO_THROW(run_scripts(tracker, script_memory, message,
                                script_test_handlers(compose, delivery, script_memory)));
    tracker.config.record.removed_message_mode = 1;
    EXPECT_THROW(run_scripts(tracker, script_memory, message,
                             script_test_handlers(compose, delivery, script_memory)),
                 ProgramExit);
}

TEST(CommandTable, EveryKeywordIsFoundWithItsValue) {
    // Each value must equal the one before it (another keyword for the same command) or be one
    // higher. Ending at kLastCommand then proves that the table leaves no gap.
    int previous = 0;
    for (const CommandRow& row : kCommandRows) {
        const int value = static_cast<int>(row.value);
        EXPECT_TRUE(value == previous || value == previous + 1) << row.keyword << " out of order";
        previous = value;
        EXPECT_EQ(lookup_command(row.keyword), row.value) << row.keyword;
    }
    EXPECT_EQ(previous, kLastCommand);
    // JMP is a second keyword for GOTO, and lookup ignores case. "PACKPK" must fail: the beginning
    // of PACKPKT is not enough.
    EXPECT_EQ(lookup_command("jmp"), Command::GOTO);
    EXPECT_EQ(lookup_command("setk/s"), Command::SETK_S);
    EXPECT_EQ(lookup_command("PACKPK"), Command::none);
}

}  // namespace

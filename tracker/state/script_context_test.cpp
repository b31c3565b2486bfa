#include "tracker/state/script_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/tracker_fixture.h"

namespace {

// A handler takes its arguments one after the other; the row of its command
// says whether each is a word, a field up to a quote, or the rest of the
// line, and past the row there is nothing more to take.
TEST(ScriptContext, TakesEachArgumentAsTheRowOfItsCommandSays) {
    const struct {
        Command command;
        const char* line;
        std::vector<std::string> taken;
    } cases[] = {
        {Command::MAKEMSG,
         "\"Sysop Name\" 2:345/6 \"All\" 2:345/7 \"Weekly  report\" reply.tpl extra",
         {"Sysop Name", "2:345/6", "All", "2:345/7", "Weekly  report", "reply.tpl", ""}},
        {Command::FORWARD, "2:345/6 fwd.tpl John  Doe", {"2:345/6", "fwd.tpl", "John  Doe", ""}},
        {Command::PACK,
         "crash 2:345/6 2:345/1 secret extra",
         {"crash", "2:345/6", "2:345/1", "secret", ""}},
        {Command::PACK, "crash", {"crash", "", "", "", ""}},
        {Command::OUTLOG, "two  words", {"two  words", ""}},
        {Command::LOGDROP, "ignored words", {""}},
    };
    testkit::TrackerFixture in;
    for (const auto& c : cases) {
        MessageState message;
        ScriptRun run;
        ScriptContext ctx{in.tracker, message, run, c.line, "", c.command, 0, {}};
        std::vector<std::string> taken;
        for (size_t i = 0; i < c.taken.size(); ++i)
            taken.push_back(ctx.next_argument());
        EXPECT_EQ(taken, c.taken) << c.line;
    }
}

// A file or folder name is taken the same way, and refused when a macro
// put a directory into it.
TEST(ScriptContext, TakesAPathArgumentByTheRowAndRefusesOneAMacroMadeAFolder) {
    testkit::TrackerFixture in;
    in.tracker.log.quiet = true;
    MessageState message;
    ScriptRun run;
    ScriptContext ctx{in.tracker,
                      message,
                      run,
                      "archive/~s  more words",
                      "",
                      Command::MOVE,
                      0,
                      [](std::string_view raw) {
                          return ExpandedField{std::string(raw), raw.find('~') != raw.npos, true};
                      }};
    EXPECT_EQ(ctx.next_path_argument(), std::nullopt);

    ScriptContext plain{in.tracker,           message, run, "reply.tpl out.txt", "",
                        Command::WRITETOFILE, 0,       {}};
    EXPECT_EQ(plain.next_path_argument(), "reply.tpl");
    EXPECT_EQ(plain.next_path_argument(), "out.txt");
    EXPECT_EQ(plain.next_path_argument(), "");
}

}  // namespace

// vorelinview --journal after real vorelinn runs with the journal on: the
// story of a message as the tracker recorded it, whether the mailer has
// taken its packet yet, and the runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/message_builder.h"
#include "tests/support/json_syntax.h"
#include "tests/support/node_dir.h"
#include "tests/support/run_program.h"
#include "tests/support/script_run.h"

namespace {

using testkit::MessageBuilder;

// The serial forms the second half of the MSGID and is what the tests search by. The body is the
// same in each message, so only subject and serial tell them apart.
MessageBuilder message(const std::string& serial, const std::string& subject) {
    MessageBuilder m;
    m.header.subject = subject;
    m.from(5020, 200).to(234, 56);
    m.kludge("INTL 1:234/56 2:5020/200").kludge("MSGID: 2:5020/200 " + serial);
    m.line("Hello");
    return m;
}

// Switches the journal on and lists a single script. Each test first makes real runs, then asks
// the viewer about them.
struct JournalViewRun : ::testing::Test {
    testsupport::NodeDir node;

    JournalViewRun() {
        node.config.journal = "journal.db";
        node.scripts.push_back({"test.scr"});
    }

    // Takes the arguments by value so that --journal can be put in front of them. Without a path
    // among them, the viewer finds the journal through the node's configuration.
    testsupport::ProgramResult view(std::vector<std::string> args) {
        args.insert(args.begin(), "--journal");
        return testsupport::run_program(testsupport::built_program("vorelinview"), args,
                                        node.path());
    }
};

// INSUBJ lets only the message with the subject "Routed" reach PACK and DELETE. The other one
// passes through the same run untouched, which gives the viewer both kinds to show.
TEST_F(JournalViewRun, TheStoryOfAPackedMessageAndWhetherTheMailerTookIt) {
    node.write("netmail/1.msg", message("0badcafe", "Routed").bytes());
    node.write("netmail/2.msg", message("00c0ffee", "Other").bytes());
    testsupport::run_test_script(node, "INSUBJ Routed\nPACK\nDELETE\n");
    // Without the journal and the packet the views below would have nothing to show, so the test
    // stops here if either is missing.
    ASSERT_TRUE(node.exists("journal.db"));
    ASSERT_TRUE(node.exists("outbound.001/00ea0038.out"));

    const auto shown = view({"--msgid", "0badcafe"});
    ASSERT_EQ(shown.exit_code, 0) << shown.console;
    const std::string& out = shown.console;
    // Each line is looked for on its own, so their order is not checked. The 2 is the place of
    // PACK in the script, after INSUBJ.
    for (const char* line : {
             "path: journal.db\n",
             "    source: netmail/1.msg\n",
             "    msgid: 2:5020/200 0badcafe\n",
             "    from address: 2:5020/200\n",
             "    to address: 1:234/56\n",
             "    subject: Routed\n",
             "        script: test.scr\n",
             "        line: 2\n",
             "        command: PACK\n",
             "        result: done\n",
             "        command: DELETE\n",
             "      fate: erased\n",
         })
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    // The search by MSGID must leave the other message out, although it is in the same journal and
    // run.
    EXPECT_EQ(out.find("netmail/2.msg"), std::string::npos) << out;

    // The other message ran through the script too; nothing acted on it.
    const auto other = view({"--address", "1:234/*", "--text", "other"});
    // The address pattern fits both messages; the text narrows it to one. "other" finds the
    // subject "Other", so case does not matter.
    EXPECT_NE(other.console.find("    source: netmail/2.msg\n    run: 1\n"), std::string::npos)
        << other.console;
    EXPECT_NE(other.console.find("    actions: (none)\n    original:\n      fate: kept\n"),
              std::string::npos)
        << other.console;

    const auto json = view({"--json", "--msgid", "0badcafe"});
    EXPECT_TRUE(testsupport::is_json(json.console)) << json.console;
    EXPECT_NE(json.console.find("\"msgid\": \"2:5020/200 0badcafe\""), std::string::npos);
}

// The first run erases 1.msg, so the second sees only 2.msg and each run counts one message.
TEST_F(JournalViewRun, RunsWithTheirCounts) {
    node.write("netmail/1.msg", message("0badcafe", "Routed").bytes());
    testsupport::run_test_script(node, "PACK\nDELETE\n");
    node.write("netmail/2.msg", message("00c0ffee", "Again").bytes());
    testsupport::run_test_script(node, "PACK\nDELETE\n");

    const auto shown = view({"--runs"});
    ASSERT_EQ(shown.exit_code, 0) << shown.console;
    const std::string& out = shown.console;
    // The newest run comes first: entry [1] is run 2 and entry [2] is run 1.
    EXPECT_NE(out.find("runs:\n  [1]\n    run: 2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  [2]\n    run: 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("    messages: 1\n    errors: 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("      DELETE: 1\n      PACK: 1\n"), std::string::npos) << out;
    // Limited to the last run, the list keeps run 2 and must no longer mention run 1.
    EXPECT_EQ(view({"--runs", "--last", "1"}).console.find("run: 1\n"), std::string::npos);
}

// An empty name switches the journal off. The viewer then ends with 3, both when it has no name to
// go by and when the file named does not exist.
TEST_F(JournalViewRun, NoJournalSwitchedOnIsToldAndNoneIsCreated) {
    node.config.journal.clear();
    node.write("netmail/1.msg", message("0badcafe", "Routed").bytes());
    testsupport::run_test_script(node, "PACK\nDELETE\n");
    const auto shown = view({});
    EXPECT_EQ(shown.exit_code, 3);
    EXPECT_EQ(shown.console,
              "vorelinview: no journal named, and vorelin.cfg switches none on (Journal in "
              "vorelin.conf)\n");
    EXPECT_EQ(view({"journal.db"}).exit_code, 3);
    // Opening a missing database with SQLite's defaults creates it, so this checks that neither
    // the run nor the viewer has left a file behind.
    EXPECT_FALSE(node.exists("journal.db"));
}

}  // namespace

/*
 * Runs the whole viewer on a small journal and compares its text, JSON, messages and exit codes.
 * The fixture writes one run with two messages through the real journal writer, then lays out the
 * outbound files that decide what the mailer entries say. Each test works in its own temporary
 * directory under a fixed clock, so relative paths and printed times are the same on every run.
 * The tests depend on the exact times, addresses and file names set up here, so a change to the
 * fixture reaches most of the expected texts.
 */
#include "viewer/journal_view.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "formats/config_files.h"
#include "formats/journal.h"
#include "platform/env.h"
#include "testing/fixed_clock.h"
#include "testing/string_console.h"
#include "tests/support/json_syntax.h"
#include "tests/support/scoped_chdir.h"
#include "tests/support/temp_dir.h"
#include "viewer/viewer_test_fixtures.h"
#include "viewer/vorelinview.h"

namespace {

// The base of all times in the fixture: the run starts 5 seconds before it, the second message
// arrives 60 seconds after it, and the viewer's clock stands 600 seconds after it.
constexpr int64_t kArrived = 1798770600;  // 2027-01-01 02:30:00 UTC

// A message routed to two nodes and then erased. Its three actions cover the shapes an action can
// take in the report: done with a target, failed with a reason, and done with no target at all.
JournalMessage routed_message() {
    JournalMessage m;
    m.run = 1;
    m.batch = 1;
    m.arrived = kArrived;
    m.source = "netmail/1.msg";
    m.msgid = "2:5020/300 0000abcd";
    m.origin = "2:5020/300";
    m.from_name = "Ann Smith";
    m.from_address = "2:5020/300";
    m.to_name = "Bob";
    m.to_address = "2:5020/100";
    m.subject = "Hello";
    m.date_field = "01 Jan 27  02:29:00";
    m.size = 321;
    m.fate = journal_format::kFateErased;
    // The packet is named by net and node in hexadecimal: 5020 is 139c and 100 is 0064. SetUp
    // creates the files under this name, so the two places must agree.
    m.actions.push_back({"PACK", "scripts/route.scr", 4, journal_format::kResultDone,
                         "out/139c0064.cut", "2:5020/100", ""});
    // It failed, so the report must show the reason and no mailer entry, although a target is
    // recorded.
    m.actions.push_back({"PACK", "scripts/route.scr", 5, journal_format::kResultFailed,
                         "out/139c0065.cut", "2:5020/101", "busy for too long"});
    m.actions.push_back(
        {"DELETE", "scripts/route.scr", 6, journal_format::kResultDone, "", "", ""});
    return m;
}

// A file attach from a node to a point. It has no msgid, its subject holds the two file names, and
// its original is kept with a reason, which the first message lacks.
JournalMessage attach_message() {
    JournalMessage m;
    m.run = 1;
    m.batch = 1;
    // One minute after the first message, at 02:31:00 exactly, which is the bound the --since and
    // --until cases use.
    m.arrived = kArrived + 60;
    m.source = "netmail/2.msg";
    m.from_name = "Sysop";
    m.from_address = "2:5020/100";
    m.to_name = "Point";
    m.to_address = "1:1/1.7";
    m.subject = "files/a.zip files/b.zip";
    m.size = 190;
    m.fate = journal_format::kFateKept;
    m.fate_reason = "no script erased or moved it";
    // The target is a flow file, not a packet, so its mailer entry is given line by line for the
    // files in the subject.
    m.actions.push_back({"SENDFILE", "scripts/files.scr", 2, journal_format::kResultDone,
                         "out.001/00010001.pnt/00000007.flo", "1:1/1.7", ""});
    m.actions.push_back({"PACK", "scripts/files.scr", 3, journal_format::kResultDone,
                         "out/139c0066.cut", "2:5020/102", ""});
    return m;
}

// Fills the journal and the outbound before each test. A fatal failure in SetUp keeps the test
// body from running, so the tests need not check the journal again.
class JournalViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto writer = JournalFile::open("journal.db", error);
        ASSERT_TRUE(writer) << error;
        ASSERT_TRUE(writer->begin());
        // Both messages carry run 1, so the new journal must hand out 1 as its first run number.
        ASSERT_EQ(writer->start_run(kArrived - 5), 1);
        ASSERT_NE(writer->add_message(routed_message()), 0);
        ASSERT_NE(writer->add_message(attach_message()), 0);
        JournalRun run;
        run.id = 1;
        run.started = kArrived - 5;
        run.ended = kArrived + 70;
        run.messages = 2;
        run.errors = 1;
        // Two messages in the 75 seconds between start and end, which is the value LastRuns
        // expects to see rounded to 0.0.
        run.per_second = 2.0 / 75;
        run.counts = {{"PACK", 3}, {"DELETE", 1}, {"SENDFILE", 1}};
        ASSERT_TRUE(writer->finish_run(run));
        ASSERT_TRUE(writer->commit());
        // Closes the writer before a viewer opens the same file; the tests then read only what was
        // committed.
        writer.reset();

        // The first packet waits, binkd holds its node and has failed twice;
        // the third is gone; the point's flow file has one line sent.
        std::filesystem::create_directories("out");
        std::filesystem::create_directories("out.001/00010001.pnt");
        dir.write("out/139c0064.cut", std::string(60, '\0'));
        // The hold ends at 03:30:00 UTC, one hour after kArrived. The fixed clock stands at
        // 02:40:00, so it is still in force.
        dir.write("out/139c0064.hld", "1798774200");
        // The explicit length keeps the zero bytes, at which a string built from the literal alone
        // would end. The text is a separate literal because its first letter, c, would otherwise
        // be read as part of the hexadecimal escape.
        dir.write("out/139c0064.try",
                  std::string("\x00\x00\x02\x00\x12", 5) + "connection refused");
        // One line marked as sent, one still waiting, and one for a file the message does not
        // name; the last must not show up in the report.
        dir.write("out.001/00010001.pnt/00000007.flo",
                  "~files/a.zip\r\n^files/b.zip\r\nfiles/other.zip\r\n");
    }

    viewertest::Shown view(const std::vector<std::string>& args) {
        return viewertest::view_at(clock, args);
    }

    // The order of these members matters: here is built from dir.path(), and members are destroyed
    // in reverse, so here goes before the directory does. Both exist before SetUp runs, which is
    // why it can use bare relative names.
    testsupport::TempDir dir;
    testsupport::ScopedChdir here{dir.path()};
    testkit::FixedClock clock{kArrived + 600};
};

// Compares the complete output, so it also fixes the order of the fields and which empty ones are
// left out. The msgid is found by its last part alone. The DELETE has neither target, node, reason
// nor mailer entry, and the original has no reason.
TEST_F(JournalViewTest, TheStoryOfAMessage) {
    const viewertest::Shown shown = view({"--journal", "journal.db", "--msgid", "0000abcd"});
    EXPECT_EQ(shown.code, kViewShown) << shown.errors;
    EXPECT_EQ(shown.out,
              "path: journal.db\n"
              "kind: journal\n"
              "messages:\n"
              "  [1]\n"
              "    arrived: 2027-01-01 02:30:00 +0000\n"
              "    source: netmail/1.msg\n"
              "    run: 1\n"
              "    msgid: 2:5020/300 0000abcd\n"
              "    from name: Ann Smith\n"
              "    from address: 2:5020/300\n"
              "    to name: Bob\n"
              "    to address: 2:5020/100\n"
              "    subject: Hello\n"
              "    date field: 01 Jan 27  02:29:00\n"
              "    size: 321\n"
              "    actions:\n"
              "      [1]\n"
              "        script: scripts/route.scr\n"
              "        line: 4\n"
              "        command: PACK\n"
              "        result: done\n"
              "        target: out/139c0064.cut\n"
              "        node: 2:5020/100\n"
              "        mailer:\n"
              "          status: waiting in the outbound\n"
              "          binkd hold:\n"
              "            until: 2027-01-01 03:30:00 +0000\n"
              "            in force: yes\n"
              "          binkd tries:\n"
              "            good sessions: 0\n"
              "            bad sessions: 2\n"
              "            last error: connection refused\n"
              "      [2]\n"
              "        script: scripts/route.scr\n"
              "        line: 5\n"
              "        command: PACK\n"
              "        result: failed\n"
              "        target: out/139c0065.cut\n"
              "        node: 2:5020/101\n"
              "        reason: busy for too long\n"
              "      [3]\n"
              "        script: scripts/route.scr\n"
              "        line: 6\n"
              "        command: DELETE\n"
              "        result: done\n"
              "    original:\n"
              "      fate: erased\n"
              "damage: (none)\n");
}

TEST_F(JournalViewTest, TakenByTheMailerOrMarkedAsSent) {
    // The point mask matches the second message through its recipient, 1:1/1.7.
    const viewertest::Shown shown = view({"--journal", "journal.db", "--address", "1:1/1.*"});
    EXPECT_EQ(shown.code, kViewShown) << shown.errors;
    // Only the part from the actions on is compared. files/other.zip is missing from the lines
    // since the subject does not name it, and 139c0066.cut was never created, so that packet
    // counts as taken.
    const std::string expected =
        "    actions:\n"
        "      [1]\n"
        "        script: scripts/files.scr\n"
        "        line: 2\n"
        "        command: SENDFILE\n"
        "        result: done\n"
        "        target: out.001/00010001.pnt/00000007.flo\n"
        "        node: 1:1/1.7\n"
        "        mailer:\n"
        "          status: waiting in the flow file\n"
        "          lines:\n"
        "            [1]\n"
        "              file: files/a.zip\n"
        "              status: marked as sent\n"
        "            [2]\n"
        "              file: files/b.zip\n"
        "              status: waiting\n"
        "      [2]\n"
        "        script: scripts/files.scr\n"
        "        line: 3\n"
        "        command: PACK\n"
        "        result: done\n"
        "        target: out/139c0066.cut\n"
        "        node: 2:5020/102\n"
        "        mailer:\n"
        "          status: gone from the outbound: taken by the mailer\n"
        "    original:\n"
        "      fate: kept\n"
        "      reason: no script erased or moved it\n";
    EXPECT_NE(shown.out.find(expected), std::string::npos) << shown.out;
    // The first message must stay out, as neither of its addresses fits the mask.
    EXPECT_EQ(shown.out.find("netmail/1.msg"), std::string::npos);

    // With both files marked, a single status takes the place of the list of lines. Searching for
    // B.ZIP also shows that --text ignores case, as the subject has files/b.zip.
    dir.write("out.001/00010001.pnt/00000007.flo", "~files/a.zip\r\n~files/b.zip\r\n");
    EXPECT_NE(view({"--journal", "journal.db", "--text", "B.ZIP"})
                  .out.find("status: marked as sent in the flow file\n"),
              std::string::npos);
}

TEST_F(JournalViewTest, FindersNarrowTheMessages) {
    // Results come newest first. 2:5020/101 finds nothing because it appears only as the node of
    // an action, not as sender or recipient. The second message arrived at 02:31:00, so --since
    // 02:31 includes it and --until 02:31 leaves it out, while a bare --until date takes in the
    // whole day. Several finders must all match, and finding nothing still counts as shown.
    const struct {
        std::vector<std::string> finders;
        std::vector<std::string> sources;
    } cases[] = {
        {{}, {"netmail/2.msg", "netmail/1.msg"}},
        {{"--address", "2:5020/*"}, {"netmail/2.msg", "netmail/1.msg"}},
        {{"--address", "2:5020/300"}, {"netmail/1.msg"}},
        {{"--address", "2:5020/101"}, {}},
        {{"--text", "ann"}, {"netmail/1.msg"}},
        {{"--text", "point"}, {"netmail/2.msg"}},
        {{"--since", "2027-01-01 02:31"}, {"netmail/2.msg"}},
        {{"--until", "2027-01-01 02:31"}, {"netmail/1.msg"}},
        {{"--until", "2027-01-01"}, {"netmail/2.msg", "netmail/1.msg"}},
        {{"--since", "2027-01-02"}, {}},
        {{"--last", "1"}, {"netmail/2.msg"}},
        {{"--msgid", "0000abcd", "--text", "point"}, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--journal", "journal.db"};
        args.insert(args.end(), c.finders.begin(), c.finders.end());
        std::string traced;
        for (const std::string& a : c.finders)
            traced += a + " ";
        SCOPED_TRACE(traced);
        const viewertest::Shown shown = view(args);
        ASSERT_EQ(shown.code, kViewShown) << shown.errors;
        std::vector<std::string> sources;
        // Collects the sources in the order shown. The label is 8 characters long, so the value
        // starts at at + 8 and runs to the line's end: for netmail/1.msg the newline is at at +
        // 21, which leaves 13 characters.
        for (size_t at = shown.out.find("source: "); at != std::string::npos;
             at = shown.out.find("source: ", at + 1))
            sources.push_back(shown.out.substr(at + 8, shown.out.find('\n', at) - at - 8));
        EXPECT_EQ(sources, c.sources);
    }
}

// The counts are expected by command name, although the fixture lists PACK first. The run lasts
// from 02:29:55 to 02:31:10, and its rate of about 0.027 is shown with one decimal.
TEST_F(JournalViewTest, LastRuns) {
    const viewertest::Shown shown = view({"--journal", "--runs", "journal.db"});
    EXPECT_EQ(shown.code, kViewShown) << shown.errors;
    EXPECT_EQ(shown.out,
              "path: journal.db\n"
              "kind: journal\n"
              "runs:\n"
              "  [1]\n"
              "    run: 1\n"
              "    started: 2027-01-01 02:29:55 +0000\n"
              "    ended: 2027-01-01 02:31:10 +0000\n"
              "    messages: 2\n"
              "    errors: 1\n"
              "    messages per second: 0.0\n"
              "    actions:\n"
              "      DELETE: 1\n"
              "      PACK: 3\n"
              "      SENDFILE: 1\n"
              "damage: (none)\n");
}

// Both forms of the report must be one complete JSON value. The names keep the underscores that
// the text output shows as blanks, and numbers and booleans stand without quotes.
TEST_F(JournalViewTest, JsonHasTheSameFields) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--journal", "journal.db", "--json"},
          std::vector<std::string>{"--journal", "journal.db", "--runs", "--json"}}) {
        const viewertest::Shown shown = view(args);
        EXPECT_EQ(shown.code, kViewShown);
        EXPECT_TRUE(testsupport::JsonSyntax(shown.out).whole_value()) << shown.out;
    }
    const std::string json = view({"--journal", "journal.db", "--json"}).out;
    for (const char* field :
         {"\"msgid\": \"2:5020/300 0000abcd\"", "\"from_address\": \"2:5020/300\"",
          "\"status\": \"waiting in the outbound\"", "\"in_force\": true", "\"bad_sessions\": 2",
          "\"last_error\": \"connection refused\"", "\"status\": \"marked as sent\"",
          "\"reason\": \"busy for too long\"", "\"fate\": \"erased\""})
        EXPECT_NE(json.find(field), std::string::npos) << field;
}

// A missing file is answered by the check in view_journal before the reader is opened, so no empty
// database may be left behind.
TEST_F(JournalViewTest, NeverCreatesOrChangesTheJournal) {
    const viewertest::Shown missing = view({"--journal", "none.db"});
    EXPECT_EQ(missing.code, kViewUnreadable);
    EXPECT_EQ(missing.errors, "vorelinview: none.db: No such file or directory\n");
    EXPECT_FALSE(std::filesystem::exists("none.db"));

    // This one is a regular file and passes that check, so the refusal has to come from opening
    // it. Only the start of the message is compared.
    dir.write("notes.txt", "not a journal at all, only text that is long enough to be read");
    const viewertest::Shown text = view({"--journal", "notes.txt"});
    EXPECT_EQ(text.code, kViewUnreadable);
    EXPECT_EQ(text.errors.rfind("vorelinview: notes.txt: not a journal", 0), 0u) << text.errors;

    // Set back by a day, so that even a write within the same second as the fixture's own would
    // show as a changed time.
    const auto old_time = std::filesystem::last_write_time("journal.db") - std::chrono::hours(24);
    std::filesystem::last_write_time("journal.db", old_time);
    const auto size = std::filesystem::file_size("journal.db");
    EXPECT_EQ(view({"--journal", "journal.db"}).code, kViewShown);
    EXPECT_EQ(view({"--journal", "journal.db", "--runs"}).code, kViewShown);
    EXPECT_EQ(std::filesystem::last_write_time("journal.db"), old_time);
    EXPECT_EQ(std::filesystem::file_size("journal.db"), size);
}

// Each mistake must give its own message, the hint to --help and the code for a bad command line.
// a.db and b.db do not exist, yet the complaint is about their number, not about a missing file.
// 2027-02-30x has eleven characters, so parse_journal_time expects a time after the date and
// refuses it.
TEST_F(JournalViewTest, CommandLine) {
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--runs", "journal.db"}, "--runs is for --journal"},
        {{"--msgid", "x", "journal.db"}, "--msgid is for --journal"},
        {{"--journal", "a.db", "b.db"}, "only one file at a time"},
        {{"--journal", "--kind", "jam", "journal.db"}, "--kind is not for --journal"},
        {{"--journal", "--since", "soon", "journal.db"},
         "--since needs a date, such as 2027-01-01 or \"2027-01-01 14:30\""},
        {{"--journal", "--until", "2027-02-30x", "journal.db"},
         "--until needs a date, such as 2027-01-01 or \"2027-01-01 14:30\""},
        {{"--journal", "--last", "0", "journal.db"}, "--last needs a number from 1 to 99999"},
        {{"--journal", "--address", " ", "journal.db"},
         "--address needs an address, such as 2:5020/100 or 2:5020/*"},
        {{"--journal", "journal.db", "--text"}, "--text needs a text to look for"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const viewertest::Shown shown = view(c.args);
        EXPECT_EQ(shown.code, kViewBadCommandLine);
        EXPECT_EQ(shown.errors, "vorelinview: " + c.error + "\nTry vorelinview --help.\n");
    }
}

}  // namespace

namespace {

// Goes through three states in turn: no configuration file, one that names no journal, and one
// that names the fixture's. Each step writes over the file of the step before, so their order
// matters.
TEST_F(JournalViewTest, WithoutAFileTheJournalThatTheConfigurationNames) {
    const viewertest::Shown none = view({"--journal", "--runs"});
    EXPECT_EQ(none.code, kViewUnreadable);
    // Only the beginning is compared; what follows the colon is the reason why the configuration
    // could not be read.
    EXPECT_EQ(none.errors.rfind("vorelinview: no journal named, and vorelin.cfg: ", 0), 0u)
        << none.errors;

    // A record left at its defaults names no journal, which must be told apart from a
    // configuration that cannot be read.
    ConfigRecord config;
    dir.write(kConfigFile, encode_config_file(config));
    EXPECT_EQ(view({"--journal"}).errors,
              "vorelinview: no journal named, and vorelin.cfg switches none on (Journal in "
              "vorelin.conf)\n");

    config.journal = "journal.db";
    dir.write(kConfigFile, encode_config_file(config));
    const viewertest::Shown shown = view({"--journal", "--runs"});
    EXPECT_EQ(shown.code, kViewShown) << shown.errors;
    // The path found through the configuration is shown just as if it had been given on the
    // command line.
    EXPECT_EQ(shown.out.rfind("path: journal.db\nkind: journal\nruns:\n", 0), 0u) << shown.out;
}

}  // namespace

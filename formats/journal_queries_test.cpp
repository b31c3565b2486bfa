/*
 * Checks the journal's reads against small journals written to a real file through JournalFile and
 * read back through JournalReader. Two fixtures fill a journal in SetUp and leave the reader open:
 * one holds three messages for the searches, the other twelve spread over forty days for the sums.
 * The tests on them only read, and their expected rows follow from those fixed entries, so one
 * changed entry can shift several results at once. The last two tests use no fixture, as they need
 * a say in which files exist and when the writer closes.
 */
#include "formats/journal_queries.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace {

// Fixes the run, addresses and fate, so a test states only what its search looks at. The arrival
// time also names the source: 1000 gives netmail/1000.msg.
JournalMessage message(int64_t arrived, const std::string& msgid, const std::string& from_name,
                       const std::string& subject) {
    JournalMessage m;
    m.run = 1;
    m.batch = 1;
    m.arrived = arrived;
    m.source = "netmail/" + std::to_string(arrived) + ".msg";
    m.msgid = msgid;
    m.from_name = from_name;
    m.from_address = "2:5020/300";
    m.to_name = "Sysop";
    m.to_address = "2:5020/100";
    m.subject = subject;
    m.fate = journal_format::kFateErased;
    return m;
}

// Its messages arrive at 1000, 2000 and 3000, so newest first is the reverse of the order written.
// Members are destroyed in reverse order of declaration: the reader goes before the directory its
// journal lies in.
class JournalQueries : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto writer = JournalFile::open(path, error);
        ASSERT_TRUE(writer) << error;
        // The first run, its messages and its counts share this one transaction; another
        // connection sees none of them before the commit.
        ASSERT_TRUE(writer->begin());
        const int64_t run = writer->start_run(1000);
        JournalMessage first = message(1000, "2:5020/300 0000abcd", "Ann Smith", "Hello");
        first.actions.push_back({"PACK", "route.scr", 4, journal_format::kResultDone,
                                 "out/139c0064.cut", "2:5020/100", ""});
        first.actions.push_back(
            {"DELETE", "route.scr", 5, journal_format::kResultDone, "", "", ""});
        // The result is the new row's id, and 0 tells of a failure.
        ASSERT_NE(writer->add_message(first), 0);
        ASSERT_NE(writer->add_message(message(2000, "2:5020/300 0000beef", "Bob", "Files")), 0);
        // A name with a quote and a byte of CP437: data, never SQL.
        ASSERT_NE(writer->add_message(message(3000, "", "O'Hara \x8e", "re: HELLO again")), 0);
        // Three messages in the ten seconds from 1000 to 1010 make the 0.3 per second.
        JournalRun r;
        r.id = run;
        r.started = 1000;
        r.ended = 1010;
        r.messages = 3;
        r.errors = 1;
        r.per_second = 0.3;
        r.counts = {{"PACK", 1}, {"DELETE", 1}};
        ASSERT_TRUE(writer->finish_run(r));
        ASSERT_TRUE(writer->commit());
        // Started after the commit and not finished, so the newest run has no end time and no
        // counts.
        const int64_t second = writer->start_run(5000);
        ASSERT_NE(second, 0);
        // The writer still holds the journal here, so this reader starts with a -wal file beside
        // it.
        reader = JournalReader::open(platform::posix_file_system(), path, error);
        ASSERT_TRUE(reader) << error;
    }

    // Reduces a search to the sender names in the order found. ASSERT_ cannot be used in a
    // function that returns a value, so a failed search is noted by EXPECT_ and gives an empty
    // list instead of reading an empty optional.
    std::vector<std::string> found_names(const JournalSearch& search) {
        std::string error;
        const auto found = find_journal_messages(*reader, search, error);
        EXPECT_TRUE(found) << error;
        std::vector<std::string> names;
        for (const FoundMessage& f : found.value_or(std::vector<FoundMessage>{}))
            names.push_back(f.message.from_name);
        return names;
    }

    testsupport::TempDir dir;
    std::string path = (dir.path() / "journal.db").string();
    std::unique_ptr<JournalReader> reader;
};

using Names = std::vector<std::string>;

TEST_F(JournalQueries, FindsByEachFinderNewestFirst) {
    // Each case sets only the fields it is about on an otherwise default search. Fields set
    // together must all hold.
    const auto search = [](auto set) {
        JournalSearch s;
        set(s);
        return s;
    };
    // With no condition every message is found, as three stay below the default limit of 50. The
    // parentheses around Names keep the commas inside its braces from splitting the macro's
    // arguments.
    EXPECT_EQ(found_names({}), (Names{"O'Hara \x8e", "Bob", "Ann Smith"}));
    EXPECT_EQ(found_names(search([](JournalSearch& s) { s.msgid = "0000beef"; })), Names{"Bob"});
    // Matches the subjects "Hello" and "re: HELLO again"; "Files" has no part in it.
    EXPECT_EQ(found_names(search([](JournalSearch& s) { s.text = "hello"; })),
              (Names{"O'Hara \x8e", "Ann Smith"}));
    // Were the text pasted into the statement, this quote would end the SQL string early.
    EXPECT_EQ(found_names(search([](JournalSearch& s) { s.text = "'hara"; })),
              Names{"O'Hara \x8e"});
    // Sysop is the recipient's name in all three messages, so the text search must look there too.
    EXPECT_EQ(found_names(search([](JournalSearch& s) { s.text = "sysop"; })).size(), 3u);
    EXPECT_EQ(found_names(search([](JournalSearch& s) {
                  // Ann at 1000 is too early, Bob at 2000 sits on the included bound, and O'Hara
                  // at 3000 on the excluded one.
                  s.since = 2000;
                  s.before = 3000;
              })),
              Names{"Bob"});
    EXPECT_EQ(found_names(search([](JournalSearch& s) {
                  // The MSGID part fits both Ann and Bob; only the time drops Ann.
                  s.msgid = "5020/300";
                  s.since = 1500;
              })),
              Names{"Bob"});
    EXPECT_EQ(found_names(search([](JournalSearch& s) { s.limit = 1; })), Names{"O'Hara \x8e"});
    // The limit counts messages that passed the filter. Cut to one before filtering, the search
    // would hold only the newest, O'Hara's, which the filter rejects, and nothing would be found.
    EXPECT_EQ(found_names(search([](JournalSearch& s) {
                  s.also = [](const JournalMessage& m) { return m.subject == "Files"; };
                  s.limit = 1;
              })),
              Names{"Bob"});
}

TEST_F(JournalQueries, AMessageComesWithItsActionsInOrder) {
    JournalSearch s;
    s.msgid = "0000abcd";
    std::string error;
    const auto found = find_journal_messages(*reader, s, error);
    ASSERT_TRUE(found) << error;
    // The sizes are asserted before front() and the indexes below, which are undefined on a vector
    // that is too short.
    ASSERT_EQ(found->size(), 1u);
    const JournalMessage& m = found->front().message;
    EXPECT_EQ(m.source, "netmail/1000.msg");
    EXPECT_EQ(m.fate, "erased");
    ASSERT_EQ(m.actions.size(), 2u);
    EXPECT_EQ(m.actions[0].command, "PACK");
    EXPECT_EQ(m.actions[0].script, "route.scr");
    EXPECT_EQ(m.actions[0].line, 4);
    EXPECT_EQ(m.actions[0].target, "out/139c0064.cut");
    EXPECT_EQ(m.actions[0].node, "2:5020/100");
    EXPECT_EQ(m.actions[1].command, "DELETE");
}

TEST_F(JournalQueries, LastRunsWithTheirCounts) {
    std::string error;
    // Asking for more runs than there are gives those there are; asking for one, below, keeps only
    // the newest.
    const auto runs = last_journal_runs(*reader, 10, error);
    ASSERT_TRUE(runs) << error;
    ASSERT_EQ(runs->size(), 2u);
    EXPECT_EQ(runs->at(0).started, 5000);
    EXPECT_EQ(runs->at(0).ended, 0);  // still under way
    const JournalRun& done = runs->at(1);
    EXPECT_EQ(done.ended, 1010);
    EXPECT_EQ(done.messages, 3);
    EXPECT_EQ(done.errors, 1);
    // SetUp writes PACK before DELETE; the counts come back in the order of the command names.
    const std::vector<std::pair<std::string, int64_t>> counts = {{"DELETE", 1}, {"PACK", 1}};
    EXPECT_EQ(done.counts, counts);
    const auto one = last_journal_runs(*reader, 1, error);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->size(), 1u);
}

// The sums of a status page, over a journal of two runs whose messages
// span a month: each window takes in exactly the messages since its time.
class JournalSums : public ::testing::Test {
protected:
    static constexpr int64_t kDay = 86400;
    // The exact midnight at which day 100 begins: a row n days ago falls on day 100 - n, and one a
    // few seconds or an hour ago on day 99.
    static constexpr int64_t kNow = 100 * kDay;

    // The fate stays erased as message() sets it, so a row counts as kept only where SetUp changes
    // the fate afterwards.
    static JournalMessage handed(int64_t run, int64_t arrived, const std::string& from,
                                 const std::string& to, JournalAction action) {
        JournalMessage m = message(arrived, "", "Someone", "Subject");
        m.run = run;
        m.from_address = from;
        m.to_address = to;
        m.actions.push_back(std::move(action));
        return m;
    }

    void SetUp() override {
        std::string error;
        auto writer = JournalFile::open(path, error);
        ASSERT_TRUE(writer) << error;
        ASSERT_TRUE(writer->begin());
        // The rows below name their runs as 1 and 2 outright, so the exact ids are asserted here.
        ASSERT_EQ(writer->start_run(kNow - 40 * kDay), 1);
        ASSERT_EQ(writer->start_run(kNow - 60), 2);
        const auto pack = [](const std::string& node, const char* result) {
            return JournalAction{"PACK", "route.scr", 3, result, "out/x.out", node, ""};
        };
        const JournalMessage rows[] = {
            // 40 days ago: outside every window.
            handed(1, kNow - 40 * kDay, "2:5020/300", "2:5020/1", pack("2:5020/1", "done")),
            // 20 days: the month only; then 3 days: the week and the month.
            handed(1, kNow - 20 * kDay, "2:5020/300", "2:5020/1", pack("2:5020/1", "done")),
            handed(1, kNow - 3 * kDay, "2:5020/300", "2:5020/1", pack("2:5020/1", "done")),
            // An hour ago: every window; a failed PACK counts nowhere.
            handed(2, kNow - 3600, "2:5020/300", "2:5020/1", pack("2:5020/1", "done")),
            handed(2, kNow - 3500, "2:5020/300", "2:5020/1", pack("2:5020/1", "failed")),
            // A bounce goes to its sender; a PACK without a node to the
            // message's destination.
            handed(2, kNow - 3400, "2:5020/7", "2:9999/9",
                   {"BOUNCE", "unlisted.scr", 5, "done", "netmail/9.msg", "2:5020/7", ""}),
            handed(2, kNow - 3300, "2:5020/300", "2:5030/1", pack("", "done")),
            handed(2, kNow - 3200, "2:5020/300", "2:5020/1",
                   {"FORWARD", "fwd.scr", 2, "done", "netmail/10.msg", "2:5020/100.1", ""}),
        };
        for (const JournalMessage& m : rows)
            ASSERT_NE(writer->add_message(m), 0);
        // Kept by the second run: for a busy system, for a failed action,
        // and one kept as the scripts wanted (not a problem).
        JournalMessage busy =
            handed(2, kNow - 100, "2:5020/300", "2:5020/1",
                   {"PACK", "route.scr", 3, "failed", "", "2:5020/1", "Busy for too long"});
        busy.fate = journal_format::kFateKept;
        busy.fate_reason = "its system is busy";
        JournalMessage failed =
            handed(2, kNow - 90, "2:5020/300", "2:5020/1",
                   {"MOVE", "route.scr", 4, "failed", "bad/1.msg", "", "no room"});
        failed.fate = journal_format::kFateKept;
        JournalMessage wanted = handed(2, kNow - 80, "2:5020/300", "2:5020/100",
                                       {"COPY", "keep.scr", 1, "done", "copy/1.msg", "", ""});
        wanted.fate = journal_format::kFateKept;
        // Copied after busy has its fate and reason, and differing in the run alone: it must be
        // missing from what run 2 kept, yet it adds to the day and address sums.
        JournalMessage earlier = busy;
        earlier.run = 1;
        for (const JournalMessage& m : {busy, failed, wanted, earlier})
            ASSERT_NE(writer->add_message(m), 0);
        ASSERT_TRUE(writer->commit());
        reader = JournalReader::open(platform::posix_file_system(), path, error);
        ASSERT_TRUE(reader) << error;
    }

    testsupport::TempDir dir;
    std::string path = (dir.path() / "journal.db").string();
    std::unique_ptr<JournalReader> reader;
};

TEST_F(JournalSums, LinkCountsPerWindow) {
    std::string error;
    // The windows overlap, so a message counts in each one that reaches back to it. 2:5020/1 has
    // finished PACKs from an hour, 3 days and 20 days ago, which makes 1, 2 and 3. MOVE and COPY
    // are no hand-overs and give no row.
    const auto counts =
        journal_link_counts(*reader, {kNow - kDay, kNow - 7 * kDay, kNow - 30 * kDay}, error);
    ASSERT_TRUE(counts) << error;
    std::vector<std::string> shown;
    for (const JournalLinkCount& c : *counts) {
        shown.push_back(c.node + " " + c.command + " " + std::to_string(c.counts[0]) + " " +
                        std::to_string(c.counts[1]) + " " + std::to_string(c.counts[2]));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "2:5020/1 PACK 1 2 3",
                         "2:5020/100.1 FORWARD 1 1 1",
                         "2:5020/7 BOUNCE 1 1 1",
                         "2:5030/1 PACK 1 1 1",
                     }));
}

TEST_F(JournalSums, MessagesPerLocalDay) {
    std::string error;
    // The nine on day 99 are the five rows of the last hour and the four added for the kept
    // messages.
    const auto days = journal_messages_per_day(*reader, 0, error);
    ASSERT_TRUE(days) << error;
    std::vector<std::pair<int64_t, int64_t>> shown;
    for (const JournalDayCount& d : *days)
        shown.emplace_back(d.day, d.messages);
    // The last hour before midnight UTC: day 99 in UTC.
    EXPECT_EQ(shown,
              (std::vector<std::pair<int64_t, int64_t>>{{60, 1}, {80, 1}, {97, 1}, {99, 9}}));
    // Two hours east of UTC the same hour is already the next day.
    const auto east = journal_messages_per_day(*reader, 7200, error);
    ASSERT_TRUE(east) << error;
    ASSERT_FALSE(east->empty());
    // The oldest of the nine arrived at kNow - 3600; with 7200 added it lies an hour past
    // midnight, so all nine move to day 100 together.
    EXPECT_EQ(east->back().day, 100);
    EXPECT_EQ(east->back().messages, 9);
}

TEST_F(JournalSums, AddressesSeenOnceEachWithHowTheyWereSeen) {
    std::string error;
    // Seven days leave out the rows 20 and 40 days old. 2:5020/1 is then the destination of four
    // plain rows and of busy, failed and earlier, which makes 7, the latest at kNow - 90.
    const auto seen = journal_addresses_since(*reader, kNow - 7 * kDay, error);
    ASSERT_TRUE(seen) << error;
    std::vector<std::string> shown;
    for (const JournalAddressSeen& a : *seen) {
        shown.push_back(a.address + " " + std::to_string(a.as_sender) + " " +
                        std::to_string(a.as_destination) + " " +
                        std::to_string(kNow - a.last_arrived));
    }
    // In byte order 2:5020/100 comes before 2:5020/7, because the character 1 sorts before 7;
    // ordered by number it would come after.
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "2:5020/1 0 7 90",
                         "2:5020/100 0 1 80",
                         "2:5020/300 9 0 80",
                         "2:5020/7 1 0 3400",
                         "2:5030/1 0 1 3300",
                         "2:9999/9 0 1 3400",
                     }));
}

TEST_F(JournalSums, WhatARunKeptBecauseSomethingWentWrong) {
    std::string error;
    // The PACK of kNow - 3500 failed in this run too, but its message was erased, so it is not
    // listed. The row named wanted was kept, but has neither a reason nor a failed action.
    const auto kept = kept_journal_messages(*reader, 2, 10, error);
    ASSERT_TRUE(kept) << error;
    ASSERT_EQ(kept->size(), 2u);
    EXPECT_EQ(kept->at(0).message.arrived, kNow - 90);
    // The failed MOVE alone brings this message in; its own reason is empty.
    EXPECT_EQ(kept->at(0).message.fate_reason, "");
    ASSERT_EQ(kept->at(0).message.actions.size(), 1u);
    EXPECT_EQ(kept->at(0).message.actions[0].reason, "no room");
    EXPECT_EQ(kept->at(1).message.fate_reason, "its system is busy");
    const auto one = kept_journal_messages(*reader, 2, 1, error);
    ASSERT_TRUE(one) << error;
    EXPECT_EQ(one->size(), 1u);
}

TEST(JournalReader, ReadsACommittedBatchOfARunUnderWayAndLeavesNothingBesideAClosedJournal) {
    testsupport::TempDir dir;
    const std::string path = (dir.path() / "journal.db").string();
    platform::FileSystem& fs = platform::posix_file_system();
    std::string error;
    auto writer = JournalFile::open(path, error);
    ASSERT_TRUE(writer) << error;
    ASSERT_TRUE(writer->begin());
    // The message names run 1 although no run was started: the journal takes a message without a
    // row for its run.
    ASSERT_NE(writer->add_message(message(1000, "1", "Ann", "First")), 0);
    ASSERT_TRUE(writer->commit());
    ASSERT_TRUE(std::filesystem::exists(path + "-wal"));
    // Opens a new reader for each count and closes it on return, so no reader holds the journal
    // between the steps.
    const auto count = [&] {
        auto reader = JournalReader::open(fs, path, error);
        EXPECT_TRUE(reader) << error;
        const auto found = reader ? find_journal_messages(*reader, {}, error) : std::nullopt;
        return found ? found->size() : size_t{0};
    };
    EXPECT_EQ(count(), 1u);
    ASSERT_TRUE(writer->begin());
    ASSERT_NE(writer->add_message(message(2000, "2", "Bob", "Second")), 0);
    ASSERT_TRUE(writer->commit());
    EXPECT_EQ(count(), 2u);

    // SQLite removes the -wal file when the last connection closes, after moving its content into
    // the journal. A reader left open here would keep the file in place.
    writer.reset();
    ASSERT_FALSE(std::filesystem::exists(path + "-wal"));
    EXPECT_EQ(count(), 2u);
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++files;
    // Counted after one more read, so a -shm or -wal file left by that reader would make it more
    // than one.
    EXPECT_EQ(files, 1u);
}

TEST(JournalReader, TellsWhatIsNoJournal) {
    testsupport::TempDir dir;
    platform::FileSystem& fs = platform::posix_file_system();
    std::string error;
    dir.write("text.db", std::string(600, 'x'));
    EXPECT_FALSE(JournalReader::open(fs, (dir.path() / "text.db").string(), error));
    // A search by rfind from position 0 can match only at the start, so this checks the prefix and
    // leaves the reason after it open.
    EXPECT_EQ(error.rfind("not a journal: ", 0), 0u) << error;
    EXPECT_FALSE(JournalReader::open(fs, (dir.path() / "none.db").string(), error));
    // SQLite's plain open creates a missing file; asking for a journal that is not there must
    // leave none behind.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "none.db"));
    // A name that would mean something in a URI is a name.
    const std::string odd = (dir.path() / "a?b#c%25.db").string();
    {
        // The inner scope closes the writer before the read. In a URI the ? would start a query,
        // the # a fragment, and %25 would stand for a percent sign, so the path would end after
        // the a.
        auto writer = JournalFile::open(odd, error);
        ASSERT_TRUE(writer) << error;
    }
    EXPECT_TRUE(JournalReader::open(fs, odd, error)) << error;
}

}  // namespace

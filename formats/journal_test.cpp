/*
 * Drives the journal's writer on a real SQLite file and checks the rows it leaves, partly through
 * its own methods and partly by SQL on the same connection. Messages are written between begin()
 * and commit(), while runs are started and finished, and messages settled and purged, without a
 * transaction opened by the test. A message written as handed is kept from the purge until it is
 * set done. Other tests pin the look-ups across runs, bulk writing, checkpoints and the refusal of
 * a damaged file.
 */
#include "formats/journal.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

// The journal is opened by its member initializer, which uses dir and error, so it must stay
// declared after both. An initializer cannot stop a test, so the tests that work with the journal
// assert first that it opened.
struct JournalFileTest : ::testing::Test {
    testsupport::TempDir dir;
    std::string error;
    std::unique_ptr<JournalFile> journal = JournalFile::open(dir.file("journal.db"), error);

    // Without a MSGID the origin stays empty too. The state is left at its default, which
    // handed_over() does not list.
    static JournalMessage message(const std::string& msgid, const std::string& hash,
                                  int64_t arrived, int64_t run) {
        JournalMessage m;
        m.run = run;
        m.batch = 1;
        m.arrived = arrived;
        m.source = "netmail/1.msg";
        m.msgid = msgid;
        m.origin = msgid.empty() ? "" : "2:5020/200";
        m.hash = hash;
        return m;
    }

    // The argument is placed right after FROM, so it may bring a WHERE clause along, as the index
    // check does. The query runs on the writer's own connection and would also see rows not yet
    // committed.
    int64_t count(const char* table) {
        sqlite3_stmt* s = nullptr;
        const std::string sql = std::string("SELECT count(*) FROM ") + table;
        sqlite3_prepare_v2(journal->handle(), sql.c_str(), -1, &s, nullptr);
        sqlite3_step(s);
        const int64_t n = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return n;
    }
};

TEST_F(JournalFileTest, OpensInWalModeWithItsTables) {
    ASSERT_TRUE(journal) << error;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(journal->handle(), "PRAGMA journal_mode", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))), "wal");
    sqlite3_finalize(s);
    for (const char* table : {"runs", "run_counts", "messages", "actions", "packets"})
        EXPECT_EQ(count(table), 0) << table;
    // Opened again, the tables and what they hold stay.
    journal.reset();
    // The reset comes first because a bare assignment would open the file a second time before the
    // old connection closed.
    journal = JournalFile::open(dir.file("journal.db"), error);
    ASSERT_TRUE(journal) << error;
    // Reading works while the writer holds the file, and a missing file is a failure, not a new
    // journal.
    EXPECT_TRUE(JournalFile::open_read_only(dir.file("journal.db"), error)) << error;
    EXPECT_FALSE(JournalFile::open_read_only(dir.file("none.db"), error));
}

TEST_F(JournalFileTest, MessagesAreFoundByMsgidOrByHashWithinTheirDaysAndFromOtherRuns) {
    ASSERT_TRUE(journal) << error;
    ASSERT_TRUE(journal->begin());
    ASSERT_NE(journal->add_message(message("2:5020/200 1", "aa", 1000, 1)), 0);
    ASSERT_NE(journal->add_message(message("", "bb", 1000, 1)), 0);
    ASSERT_TRUE(journal->commit());
    // Each case asks about the two messages above, both of run 1 and arrived at 1000. The bound
    // takes in its own second: since 1000 finds the message, since 1001 does not. An empty msgid
    // sends the case to the hash look-up.
    struct Case {
        std::string msgid, origin, hash;
        int64_t since, run;
        bool seen;
    } cases[] = {
        {"2:5020/200 1", "2:5020/200", "", 1000, 2, true},
        {"2:5020/200 1", "2:5020/200", "", 1001, 2, false},  // older than the history
        {"2:5020/200 1", "2:5020/200", "", 0, 1, false},     // this run's own
        {"2:5020/200 1", "2:5020/300", "", 0, 2, false},     // from another address
        {"", "", "bb", 0, 2, true},
        {"", "", "aa", 0, 2, false},  // the hash counts for messages without MSGID only
    };
    // With their indexes and without them, the look-ups answer the same.
    for (const bool indexed : {true, false, true}) {
        // The second round drops the indexes, and the third builds them again over rows already
        // there.
        ASSERT_TRUE(journal->keep_lookup_indexes(indexed)) << journal->error();
        EXPECT_EQ(count("sqlite_master WHERE type='index' AND name IN"
                        " ('messages_msgid','messages_hash')"),
                  indexed ? 2 : 0);
        for (const Case& c : cases) {
            // An empty result is a failed look-up, while false is a message not seen, so the
            // result is asserted before its value is read.
            const auto seen = c.msgid.empty()
                                  ? journal->saw_hash(c.hash, c.since, c.run)
                                  : journal->saw_msgid(c.msgid, c.origin, c.since, c.run);
            ASSERT_TRUE(seen) << journal->error();
            EXPECT_EQ(*seen, c.seen) << c.msgid << c.hash << " since " << c.since << " run "
                                     << c.run << (indexed ? " indexed" : "");
        }
    }
}

TEST_F(JournalFileTest, ManyMessagesWrittenAtOnceKeepTheirOrderAndTheirOwnActions) {
    ASSERT_TRUE(journal) << error;
    ASSERT_TRUE(journal->begin());
    // Takes an id before the batch, so an id in it cannot pass for a position in the batch.
    ASSERT_NE(journal->add_message(message("", "before", 100, 1)), 0);
    // More than a statement takes, with messages without actions between.
    std::vector<JournalMessage> rows;
    std::vector<std::string> expected;
    // The messages get 0, 1, 2 and 3 actions in turn, 27 in all. Message 2 expects
    // netmail/2.msg|1|t0 and netmail/2.msg|2|t1, where the middle number is the action's place,
    // counted from 1.
    for (int i = 0; i < 19; ++i) {
        JournalMessage m = message("", "h" + std::to_string(i), 100, 1);
        m.source = "netmail/" + std::to_string(i) + ".msg";
        for (int a = 0; a < i % 4; ++a) {
            m.actions.push_back(
                {"PACK", "test.scr", a + 1, "done", "t" + std::to_string(a), "", ""});
            expected.push_back(m.source + "|" + std::to_string(a + 1) + "|t" + std::to_string(a));
        }
        rows.push_back(m);
    }
    // One id is written for each row, so this must be as long as rows before its data() is handed
    // over.
    std::vector<int64_t> ids(rows.size());
    ASSERT_TRUE(journal->add_messages(rows.data(), rows.size(), ids.data())) << journal->error();
    ASSERT_TRUE(journal->commit());
    for (size_t i = 1; i < ids.size(); ++i)
        EXPECT_EQ(ids[i], ids[i - 1] + 1);
    sqlite3_stmt* s = nullptr;
    // Each text is copied into a string before the next step, since SQLite's pointer to it holds
    // only until then.
    const auto rows_of = [&](const char* sql) {
        sqlite3_prepare_v2(journal->handle(), sql, -1, &s, nullptr);
        std::vector<std::string> found;
        while (sqlite3_step(s) == SQLITE_ROW)
            found.push_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        return found;
    };
    // The join goes by the message id, so an action stored under a wrong id would show up with
    // another message's source.
    EXPECT_EQ(rows_of("SELECT m.source || '|' || a.seq || '|' || a.target FROM actions a"
                      " JOIN messages m ON m.id = a.message ORDER BY m.id, a.seq"),
              expected);
    const std::vector<std::string> hashes = rows_of(
        "SELECT id || '|' || hash FROM messages"
        " WHERE hash <> 'before' ORDER BY id");
    ASSERT_EQ(hashes.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(hashes[i], std::to_string(ids[i]) + "|h" + std::to_string(i));
}

TEST_F(JournalFileTest, ACommitLeavesTheLogAloneUntilACheckpointIsDue) {
    ASSERT_TRUE(journal) << error;
    const auto file_size = [&] { return std::filesystem::file_size(dir.file("journal.db")); };
    const auto write = [&](int messages) {
        ASSERT_TRUE(journal->begin());
        for (int i = 0; i < messages; ++i) {
            JournalMessage m = message("", "h", 100, 1);
            // The padding fills pages quickly. With pages of 4096 bytes at most two such rows fit
            // in one, so twice kCheckpointPages messages need at least kCheckpointPages pages.
            m.subject = std::string(2000, 's');
            ASSERT_NE(journal->add_message(m), 0) << journal->error();
        }
        ASSERT_TRUE(journal->commit());
    };
    write(10);
    const auto before = file_size();
    // True means that nothing failed, not that a checkpoint ran; the unchanged file size shows
    // that none did.
    ASSERT_TRUE(journal->checkpoint_if_due());
    EXPECT_EQ(file_size(), before) << "not due for a few rows";
    // More pages than a checkpoint waits for.
    write(2 * JournalFile::kCheckpointPages);
    EXPECT_EQ(file_size(), before) << "the commit checkpoints nothing";
    ASSERT_TRUE(journal->checkpoint_if_due()) << journal->error();
    // The subjects alone are 2 * 2000 bytes for each page of kCheckpointPages, so they reach
    // 4,000,000 once that constant is 1000. A much smaller constant would need another bound here.
    EXPECT_GT(file_size(), before + 4'000'000);
    EXPECT_EQ(count("messages"), 10 + 2 * JournalFile::kCheckpointPages);
}

TEST_F(JournalFileTest, ARangeOfHandedOverMessagesIsSetDoneLeavingTheOthers) {
    ASSERT_TRUE(journal) << error;
    ASSERT_TRUE(journal->begin());
    std::vector<int64_t> ids;
    for (const char* state : {"handed", "handed", "done", "handed", "handed"}) {
        JournalMessage m = message("", "aa", 100, 1);
        m.state = state;
        // state is a char pointer, so one side is made a std::string to compare the text and not
        // the addresses.
        m.fate = state == std::string("done") ? "kept" : "moved";
        m.fate_reason = state == std::string("done") ? "its system is busy" : "";
        ids.push_back(journal->add_message(m));
    }
    ASSERT_TRUE(journal->commit());
    // Both ends belong to the range: the second to the fourth message. The third was done before
    // and keeps its fate and reason, and the other two change their state alone.
    ASSERT_TRUE(journal->set_handed_done(ids[1], ids[3]));
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(
        journal->handle(),
        "SELECT state || '|' || fate || '|' || fate_reason FROM messages ORDER BY id", -1, &s,
        nullptr);
    std::vector<std::string> rows;
    while (sqlite3_step(s) == SQLITE_ROW)
        rows.push_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    EXPECT_EQ(rows, (std::vector<std::string>{"handed|moved|", "done|moved|",
                                              "done|kept|its system is busy", "done|moved|",
                                              "handed|moved|"}));
    // The first and the last message lie outside the range and still wait.
    EXPECT_EQ(journal->handed_over()->size(), 2u);
}

TEST_F(JournalFileTest, HandedOverMessagesAreListedUntilSettledAndOutliveThePurge) {
    ASSERT_TRUE(journal) << error;
    const int64_t run = journal->start_run(100);
    JournalMessage handed = message("", "aa", 100, run);
    handed.state = journal_format::kStateHanded;
    handed.fate = journal_format::kFateErased;
    handed.actions.push_back({"PACK", "test.scr", 2, "done", "n 1:234/56", "", ""});
    ASSERT_TRUE(journal->begin());
    const int64_t id = journal->add_message(handed);
    // With the default state this one is missing from the list below and goes with the first
    // purge.
    ASSERT_NE(journal->add_message(message("", "bb", 100, run)), 0);
    ASSERT_TRUE(journal->note_packet("inbound/1.pkt", 60, 90, run));
    ASSERT_TRUE(journal->commit());
    auto listed = journal->handed_over();
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ((*listed)[0].id, id);
    EXPECT_EQ((*listed)[0].run, run);
    EXPECT_EQ((*listed)[0].source, "netmail/1.msg");
    EXPECT_EQ((*listed)[0].fate, "erased");
    EXPECT_EQ((*listed)[0].hash, "aa");
    // A packet is known by its path and both numbers together. A difference in any of the three
    // gives 0, an answer and not an empty optional.
    EXPECT_EQ(journal->packet_unpacked("inbound/1.pkt", 60, 90), std::optional<int64_t>(run));
    EXPECT_EQ(journal->packet_unpacked("inbound/1.pkt", 61, 90), std::optional<int64_t>(0));
    EXPECT_EQ(journal->packet_unpacked("inbound/1.pkt", 60, 91), std::optional<int64_t>(0));
    EXPECT_EQ(journal->packet_unpacked("inbound/2.pkt", 60, 90), std::optional<int64_t>(0));

    // Purged, only the message still waiting for its removal stays.
    ASSERT_TRUE(journal->purge(200));
    // The messages and their run date from 100, before the 200 given. The handed message stays
    // with its action, although the row of the run it names is gone.
    EXPECT_EQ(count("messages"), 1);
    EXPECT_EQ(count("actions"), 1);
    EXPECT_EQ(count("runs"), 0);
    EXPECT_EQ(count("packets"), 0);
    // Settling ends the protection: the same purge that spared the message now takes it and its
    // action.
    ASSERT_TRUE(journal->set_state(id, journal_format::kStateDone, "erased", ""));
    EXPECT_EQ(journal->handed_over()->size(), 0u);
    ASSERT_TRUE(journal->purge(200));
    EXPECT_EQ(count("messages"), 0);
    EXPECT_EQ(count("actions"), 0);
}

TEST_F(JournalFileTest, ARunKeepsItsCountsAndATransactionLeftOpenLeavesNothing) {
    ASSERT_TRUE(journal) << error;
    JournalRun run;
    // finish_run() gets the run by this id, so start_run() has to come first. The 120 messages
    // between 100 and 160 make the 2 per second.
    run.id = journal->start_run(100);
    run.ended = 160;
    run.messages = 120;
    run.errors = 1;
    run.per_second = 2;
    run.counts = {{"DELETE", 120}, {"PACK", 7}};
    ASSERT_TRUE(journal->finish_run(run));
    EXPECT_EQ(count("run_counts"), 2);
    ASSERT_TRUE(journal->begin());
    ASSERT_NE(journal->add_message(message("", "aa", 100, run.id)), 0);
    // The id add_message() gave stands only for a row inside the open transaction; the rollback
    // takes that row back.
    journal->rollback();
    EXPECT_EQ(count("messages"), 0);
}

TEST_F(JournalFileTest, ADamagedFileIsRefusedWithItsReason) {
    journal.reset();
    dir.write("bad.db", std::string(4096, 'x'));
    EXPECT_FALSE(JournalFile::open(dir.file("bad.db"), error));
    // SQLite does not read a file on opening it, so the refusal comes with the first statement
    // that needs its content. The words after the colon are SQLite's own for a file without its
    // header.
    EXPECT_EQ(error, "cannot set up: file is not a database");
}

}  // namespace

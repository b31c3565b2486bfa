// The journal as a run keeps it beside a file system that fails: it says
// only what reached the disk, so that the next run neither loses a message
// nor hands one over twice.
#include "tracker/journal/run_journal.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/undo_file.h"
#include "testing/fault_file_system.h"
#include "testing/fixed_clock.h"
#include "testing/message_builder.h"
#include "testing/string_console.h"
#include "tests/support/node_dir.h"
#include "tests/support/scoped_chdir.h"
#include "tests/support/tracker_in_node.h"
#include "tracker/run/vorelinn.h"

namespace {

using Lines = std::vector<std::string>;

struct RunJournalTest : ::testing::Test {
    testsupport::NodeDir node;
    testsupport::ScopedChdir here{node.path()};
    std::string bytes;

    RunJournalTest() {
        node.config.log_mask = 0xFFFF & ~0x0080;
        node.config.journal = "journal.db";
        node.index.push_back(IndexRecord{1, 234, 56, 0});
        node.index.push_back(IndexRecord{2, 5020, 200, 0});
        node.scripts.push_back({"test.scr"});
        std::filesystem::create_directories(node.path() / "out");
        testkit::MessageBuilder m;
        m.header.subject = "Netmail";
        m.from(5020, 200).to(234, 56);
        m.kludge("INTL 1:234/56 2:5020/200").kludge("MSGID: 2:5020/200 0badcafe");
        m.line("Kept once");
        bytes = m.bytes();
        node.write("netmail/1.msg", bytes);
    }

    void run(platform::FileSystem& fs, const std::string& script) {
        node.write_config_files();
        node.write("test.scr", script);
        testkit::FixedClock clock{testsupport::kFifthOfMarch};
        testkit::StringConsole console;
        EXPECT_EQ(run_vorelinn(platform::Env{fs, clock, platform::posix_program_starter(), console},
                               {"/Q"}),
                  0);
    }

    Lines query(const std::string& sql) const {
        sqlite3* db = nullptr;
        Lines rows;
        sqlite3_open_v2("journal.db", &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK);
        while (s && sqlite3_step(s) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                const unsigned char* text = sqlite3_column_text(s, i);
                row +=
                    (i ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "");
            }
            rows.push_back(row);
        }
        sqlite3_finalize(s);
        sqlite3_close(db);
        return rows;
    }

    size_t found_in(const std::string& folder) const {
        size_t n = 0;
        std::error_code ignored;
        for (const auto& e :
             std::filesystem::recursive_directory_iterator(node.path() / folder, ignored))
            n += e.is_regular_file() &&
                 node.read(std::filesystem::relative(e.path(), node.path())).find("Kept once") !=
                     std::string::npos;
        return n;
    }
};

const char kPack[] = "PACK n 1:234/56\nDELETE\n";

TEST_F(RunJournalTest, ABatchThatCouldNotBeFlushedIsRememberedAsKept) {
    testkit::FaultFileSystem fs(platform::posix_file_system());
    fs.fail_nth(testkit::FsOp::sync, 1);
    run(fs, kPack);
    EXPECT_TRUE(node.exists("netmail/1.msg"));
    EXPECT_EQ(query("SELECT state, fate, fate_reason FROM messages"),
              (Lines{"done|kept|the files carrying it could not be flushed"}));
}

TEST_F(RunJournalTest, AnOriginalThatCouldNotBeErasedIsErasedByTheNextRunNotPackedAgain) {
    {
        testkit::FaultFileSystem fs(platform::posix_file_system());
        fs.only_paths_containing("netmail/1.msg");
        fs.fail_nth(testkit::FsOp::remove, 1);
        run(fs, kPack);
    }
    ASSERT_TRUE(node.exists("netmail/1.msg"));
    EXPECT_EQ(query("SELECT state, fate FROM messages"), (Lines{"handed|erased"}));
    std::filesystem::remove(node.file("vorelin.log"));
    run(platform::posix_file_system(), kPack);
    EXPECT_FALSE(node.exists("netmail/1.msg"));
    EXPECT_EQ(found_in("outbound.001"), 1u) << "packed once";
    EXPECT_EQ(node.log_lines(), (Lines{"^ netmail/1.msg Erased message, finished from run 1"}));
    EXPECT_EQ(query("SELECT state, fate, fate_reason FROM messages"),
              (Lines{"done|erased|finished from run 1"}));
}

TEST_F(RunJournalTest, AMoveWhoseCopyWasTakenBackIsMovedAgainByTheNextRun) {
    {
        testkit::FaultFileSystem fs(platform::posix_file_system());
        fs.only_paths_containing("netmail/1.msg");
        fs.fail_nth(testkit::FsOp::remove, 1);
        run(fs, "MOVE out\n");
    }
    ASSERT_TRUE(node.exists("netmail/1.msg"));
    EXPECT_EQ(found_in("out"), 0u) << "the copy was taken back";
    EXPECT_EQ(query("SELECT state, fate, fate_reason FROM messages"),
              (Lines{"done|kept|could not be removed; its copy was taken back"}));
    run(platform::posix_file_system(), "MOVE out\n");
    EXPECT_FALSE(node.exists("netmail/1.msg"));
    EXPECT_EQ(found_in("out"), 1u);
}

// What a stopped run left of batches that never became durable is put back
// as it stood, and only where the file still stands as that run could have
// left it; a batch the journal knows as durable is left alone.
TEST_F(RunJournalTest, AStoppedRunsUnfinishedBatchesAreTakenBackWhereTheyStillStandAsItLeftThem) {
    run(platform::posix_file_system(), "");  // the journal exists
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open("journal.db", &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO batches(run, batch) VALUES(99, 1)", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const std::string terminator("\0\0", 2);
    node.write("a.pkt", "HEADERMSG1MSG2" + terminator);  // MSG2 over the old terminator
    node.write("short.pkt", "HEADER");
    node.write("durable.pkt", "HEADERMSG1MSG2" + terminator);
    node.write("out/5.msg", "another writer's message");
    node.write("out/6.msg", "the stopped run's copy");
    const auto identity = [&](const char* name) {
        const auto info = platform::posix_file_system().stat(node.file(name));
        return undo_file_identity(info->device, info->inode);
    };
    const auto note = [](uint64_t batch, UndoKind kind, const char* path, uint64_t length,
                         std::string kept) {
        UndoNote n;
        n.run = 99;
        n.batch = batch;
        n.kind = kind;
        n.path = path;
        n.length = length;
        n.kept = std::move(kept);
        return encode_undo_note(n);
    };
    node.write(kUndoFile, note(1, UndoKind::appended, "durable.pkt", 12, terminator) +
                              note(2, UndoKind::appended, "a.pkt", 12, terminator) +
                              note(2, UndoKind::appended, "short.pkt", 12, terminator) +
                              note(2, UndoKind::created, "out/5.msg", 0, "1:1") +
                              note(2, UndoKind::created, "out/6.msg", 0, identity("out/6.msg")));
    std::filesystem::remove(node.file("vorelin.log"));
    run(platform::posix_file_system(), "");
    EXPECT_EQ(node.read("a.pkt"), "HEADERMSG1" + terminator);
    EXPECT_EQ(node.read("short.pkt"), "HEADER");
    EXPECT_EQ(node.read("durable.pkt"), "HEADERMSG1MSG2" + terminator);
    EXPECT_TRUE(node.exists("out/5.msg"));
    EXPECT_FALSE(node.exists("out/6.msg"));
    EXPECT_FALSE(node.exists(kUndoFile)) << "gone at the end of the run";
    const std::string by = ", written by run 99 after its last durable batch";
    EXPECT_EQ(node.log_lines(),
              (Lines{"^  Took back out/6.msg" + by,
                     "!  Can't take back out/5.msg" + by + ": another file stands there now",
                     "!  Can't take back short.pkt" + by + ": it is shorter than that run found it",
                     "^  Took back a.pkt" + by}));
}

// Without a journal nothing can say which of the notes are void: they go,
// so that no later run takes back what this one handed over again.
TEST_F(RunJournalTest, ARunWithoutAJournalDropsTheNotesAStoppedRunLeft) {
    node.config.journal.clear();
    node.write("a.pkt", "HEADERMSG1");
    UndoNote n;
    n.run = 1;
    n.batch = 1;
    n.path = "a.pkt";
    n.length = 6;
    node.write(kUndoFile, encode_undo_note(n));
    run(platform::posix_file_system(), "");
    EXPECT_EQ(node.read("a.pkt"), "HEADERMSG1");
    EXPECT_FALSE(node.exists(kUndoFile));
    EXPECT_EQ(node.log_lines(), (Lines{"^  Removed vorelin.und: this run keeps no journal"}));
}

}  // namespace

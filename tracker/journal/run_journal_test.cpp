// The journal as a run keeps it beside a file system that fails: it says
// only what reached the disk, so that the next run neither loses a message
// nor hands one over twice.
#include "tracker/journal/run_journal.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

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

TEST_F(RunJournalTest, OnlyTheOriginalThatStayedIsLeftHandedOverInItsBatch) {
    struct Case {
        const char* script;
        const char* second;  // the row of the message whose removal failed
    };
    const Case cases[] = {
        {kPack, "netmail/2.msg|handed|erased|"},
        {"MOVE out\n", "netmail/2.msg|done|kept|could not be removed; its copy was taken back"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(node.path() / "netmail");
        std::filesystem::remove(node.file("journal.db"));
        for (const char* name : {"netmail/1.msg", "netmail/2.msg", "netmail/3.msg"})
            node.write(name, bytes);
        testkit::FaultFileSystem fs(platform::posix_file_system());
        fs.only_paths_containing("netmail/2.msg");
        fs.fail_nth(testkit::FsOp::remove, 1);
        run(fs, c.script);
        const std::string fate = c.script == kPack ? "erased" : "moved";
        EXPECT_EQ(query("SELECT source, state, fate, fate_reason FROM messages ORDER BY id"),
                  (Lines{"netmail/1.msg|done|" + fate + "|", c.second,
                         "netmail/3.msg|done|" + fate + "|"}))
            << c.script;
    }
}

}  // namespace

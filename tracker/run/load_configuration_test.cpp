/*
 * Prepares a node with the fixture, starts the tracker on it and checks both outcomes of
 * load_configuration: the lists left in tracker.config, or the exit code, console text, log and
 * busy flag of a failed start. load() folds a return and a ProgramExit into one number. Tests
 * write a good set of files first and then change, remove or block some.
 */
#include "tracker/run/load_configuration.h"

#include <gtest/gtest.h>

#include <optional>

#include "common/fatal_exit.h"
#include "tests/support/tracker_fixture.h"

namespace {

// Runs load_configuration; the exit code, or -1 when it returned.
int load(Tracker& t) {
    try {
        load_configuration(t);
    } catch (const ProgramExit& e) {
        return e.code;
    }
    // Code 0 can't stand for a plain return: a run that finds the node busy ends the program with
    // 0.
    return -1;
}

struct LoadFixture : ::testing::Test, testkit::TrackerFixture {};

TEST_F(LoadFixture, LoadsEveryListInFileOrder) {
    node.akas = {{"2", "5020", "2:5020/100"}, {"1", "234", "1:234/5"}};
    node.scripts = {{"a.scr"}, {"b.scr"}};
    node.index = {{2, 5020, 1, 0}, {1, 234, 5, 7}};
    node.write_config_files();
    EXPECT_EQ(load(tracker), -1);
    EXPECT_EQ(tracker.config.record.main_address, "2:5020/100");
    ASSERT_EQ(tracker.config.akas.size(), 2u);
    EXPECT_EQ(tracker.config.akas[1].address_text, "1:234/5");
    ASSERT_EQ(tracker.config.scripts.size(), 2u);
    EXPECT_EQ(tracker.config.scripts[1].script_file, "b.scr");
    // The fourth number of an address plays no part in the lookup: an entry with 7 is found by 0,
    // and one with 0 by 3. 2:5020/5 mixes parts of two entries and must not be found.
    EXPECT_TRUE(tracker.config.index.find_node({1, 234, 5, 0}));
    EXPECT_TRUE(tracker.config.index.find_node({2, 5020, 1, 3}));
    EXPECT_FALSE(tracker.config.index.find_node({2, 5020, 5, 0}));
    EXPECT_EQ(tracker.config.domains.size(), 1u);
    EXPECT_TRUE(node.exists("vorelin.bsy"));
    EXPECT_TRUE(node.log_lines().empty());
}

TEST_F(LoadFixture, PartialRecordsAtTheEndOfListFiles) {
    node.write_config_files();
    // Two scripts and 90 stray bytes; one AKA and 300 bytes of a second;
    // three index records and four stray bytes.
    node.write("vorelin.msk", encode_mask({"a"}) + encode_mask({"b"}) + std::string(90, 'z'));
    // The cut-off second AKA still counts: 255 sevens fill its zone field, of which 254 are kept,
    // the 45 eights land in the net field and the address stays empty. The 90 stray bytes after
    // the scripts make no entry.
    node.write("vorelin.aka",
               encode_aka({"1", "2", "1:2/3"}) + std::string(255, '7') + std::string(45, '8'));
    // At eight bytes a record, 24 bytes give three and the last four bytes none.
    node.write("vorelin.ndx", std::string(24, '\1') + "abcd");
    node.config.busy_wait_minutes = 7;
    node.write("vorelin.cfg", encode_config_file(node.config) + "trailing bytes are ignored");
    EXPECT_EQ(load(tracker), -1);
    EXPECT_EQ(tracker.config.scripts.size(), 2u);
    ASSERT_EQ(tracker.config.akas.size(), 2u);
    EXPECT_EQ(tracker.config.akas[1].zone_text, std::string(254, '7'));
    EXPECT_EQ(tracker.config.akas[1].net_text, std::string(45, '8'));
    EXPECT_EQ(tracker.config.akas[1].address_text, "");
    EXPECT_EQ(tracker.config.index.size(), 1u) << "three records, all the same address";
    EXPECT_EQ(tracker.config.record.busy_wait_minutes, 7) << "the tail after the record is read";
}

// One fault per row on an otherwise good node. The text "short" has five bytes, fewer than one
// index record, so the index opens but decodes to nothing and ends the run with 4; a missing index
// would only be logged.
TEST(LoadConfiguration, FailuresEndWithTheirCodesMessagesAndFlag) {
    struct Case {
        const char* name;
        void (*spoil)(testkit::MemoryNode&);
        bool held;  // the flag is open and locked, as a running program holds it
        int code;
        const char* console;  // what follows on the console
        const char* log;      // the one log line, or ""
        // True for the busy row alone: a run that took the flag and then fails must not leave it
        // behind.
        bool flag_left;
    } cases[] = {
        {"busy", [](testkit::MemoryNode& n) { n.write("vorelin.bsy", "theirs"); }, true, 0,
         "Vorelin is busy\n", "", true},
        {"no cfg", [](testkit::MemoryNode& n) { n.remove("vorelin.cfg"); }, false, 1,
         "Fatal : Can't open vorelin.cfg\n", "", false},
        {"bad signature",
         [](testkit::MemoryNode& n) {
             std::string cfg = n.read("vorelin.cfg");
             cfg[7] = 'X';  // VORELINX: no terminator after the seven letters
             n.write("vorelin.cfg", cfg);
         },
         false, 1, "Fatal : File vorelin.cfg is not a Vorelin configuration file\n", "", false},
        {"version 2",
         [](testkit::MemoryNode& n) {
             // Console and log stay empty in this row because the reason goes to standard error
             // only.
             n.config.version = 2;
             n.write("vorelin.cfg", encode_config_file(n.config));
         },
         false, 4, "", "", false},
        {"empty index", [](testkit::MemoryNode& n) { n.write("vorelin.ndx", "short"); }, false, 4,
         "Error : File vorelin.ndx is empty or corrupt, run nodelist compiler.\n",
         "!  File vorelin.ndx is empty or corrupt, run nodelist compiler.", false},
        {"no domains", [](testkit::MemoryNode& n) { n.remove("vorelin.dmn"); }, false, 6,
         "Error : Can't open vorelin.dmn, run setup utility.: No such file or directory\n",
         "!  Can't open vorelin.dmn, run setup utility.: No such file or directory", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is a run of its own in a node of its own.
        testkit::TrackerFixture run;
        testkit::MemoryNode& node = run.node;
        node.write_config_files();
        c.spoil(node);
        // Outside the if, so that the lock still holds while load() runs; declared after `run`, so
        // that it goes before the node does.
        std::unique_ptr<platform::File> held;
        if (c.held) {
            held = node.fs.open("vorelin.bsy", platform::OpenMode::read);
            ASSERT_TRUE(held && held->lock_exclusively());
        }
        EXPECT_EQ(load(run.tracker), c.code);
        EXPECT_EQ(run.console.text(), c.console);
        const std::vector<std::string> log = node.log_lines();
        if (*c.log) {
            EXPECT_EQ(log, std::vector<std::string>{c.log});
        } else {
            EXPECT_TRUE(log.empty());
        }
        EXPECT_EQ(node.exists("vorelin.bsy"), c.flag_left);
        if (c.flag_left) {
            EXPECT_EQ(node.read("vorelin.bsy"), "theirs");
        }
    }
}

TEST_F(LoadFixture, ABusyFlagThatCannotBeCreatedEndsTheRun) {
    node.write_config_files();
    fs.only_paths_containing("vorelin.bsy");
    fs.fail_nth(testkit::FsOp::open, 1);
    EXPECT_EQ(load(tracker), 9);
    EXPECT_EQ(console.text(), "Fatal : Can't create vorelin.bsy\n");
    EXPECT_FALSE(node.exists("vorelin.bsy"));
}

TEST_F(LoadFixture, MissingOptionalFilesAreWarningsOnly) {
    node.write_config_files();
    for (const char* f : {"vorelin.ndx", "vorelin.aka", "vorelin.msk"})
        node.remove(f);
    // Emptied, not removed: a missing domain list ends the run with 6, an empty one just gives no
    // domains.
    node.write("vorelin.dmn", "");
    EXPECT_EQ(load(tracker), -1);
    EXPECT_EQ(tracker.config.index.size(), 0u);
    EXPECT_TRUE(tracker.config.domains.empty());
    const std::vector<std::string> expected = {
        "^  Can't open vorelin.ndx, run nodelist compiler.",
        "^  Can't open vorelin.msk, scaning without any user script.",
    };
    // Three files are missing but two lines are logged: an absent vorelin.aka is passed over in
    // silence.
    EXPECT_EQ(node.log_lines(), expected);
}

}  // namespace

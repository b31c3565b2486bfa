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
#include "testing/file_system_wrapper.h"
#include "testing/fixed_clock.h"
#include "testing/message_builder.h"
#include "testing/packet_builder.h"
#include "testing/string_console.h"
#include "tests/support/journal_rows.h"
#include "tests/support/node_dir.h"
#include "tests/support/scoped_chdir.h"
#include "tests/support/tracker_in_node.h"
#include "tracker/run/vorelinn.h"

namespace {

using Lines = std::vector<std::string>;

struct RunJournalTest : ::testing::Test {
    testsupport::NodeDir node;
    testsupport::ScopedChdir here{node.path()};
    // The stored form of the one message, kept so that a test can write it again under other
    // names, as 2.msg or 3.msg.
    std::string bytes;

    RunJournalTest() {
        // The value is 0xFF7F: bit 0x0080 alone is cleared. Tests compare the log line for line,
        // so changing the mask can change what they must expect.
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

    // Each call is a whole run within this process, and only the files in the node directory link
    // it to the next one. The configuration is written anew here, so a change to node.config
    // between two runs takes effect at the second.
    int run_with(platform::FileSystem& fs, const std::string& script,
                 const std::vector<std::string>& args) {
        node.write_config_files();
        node.write("test.scr", script);
        testkit::FixedClock clock{testsupport::kFifthOfMarch};
        testkit::StringConsole console;
        return run_vorelinn(platform::Env{fs, clock, platform::posix_program_starter(), console},
                            args);
    }

    // A fault that the run survives must not show in its exit code: tests that fail one sync or
    // one removal still expect 0 here.
    void run(platform::FileSystem& fs, const std::string& script,
             const std::vector<std::string>& args = {"/Q"}) {
        EXPECT_EQ(run_with(fs, script, args), 0);
    }

    // Runs that unpack the inbound packet first; the script leaves every
    // message where it is.
    void run_unpacking(platform::FileSystem& fs) { run(fs, "", kUnpacking); }
    // The exit code is handed back unchecked, since a run whose file system stops under it need
    // not end with 0; the caller asks the fault system whether it stopped.
    int run_unpacking_stopped(platform::FileSystem& fs) { return run_with(fs, "", kUnpacking); }

    // The stored messages in netmail that hold `text`.
    size_t stored_with(const std::string& text) const {
        // Counts files, not occurrences: each file adds the truth value of one search, so a
        // message holding the text twice still adds 1. The folder must exist, or the iterator
        // throws.
        size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(node.path() / "netmail"))
            n += node.read(std::filesystem::relative(e.path(), node.path())).find(text) !=
                 std::string::npos;
        return n;
    }

    // The log is compared as a whole, so it has to go between two runs when only the later run's
    // lines are to be seen.
    void clear_log() const { std::filesystem::remove(node.file("vorelin.log")); }

    static inline const std::vector<std::string> kUnpacking = {"/Q", "/U", "inbound", "netmail"};

    // A row comes back as its columns joined by a bar, and a reason that was not given leaves
    // nothing after the last bar, as in "netmail/1.msg|done|erased|".
    Lines query(const std::string& sql) const {
        return testsupport::journal_rows("journal.db", sql);
    }

    // Counts the files below the folder that carry the fixture's message, whether as a message
    // file or inside a packet. With the error code, a folder that was never made yields an empty
    // walk and 0 instead of an exception.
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

// Packs first and deletes after, so the original is due to go only once the packet carrying it is
// on the disk; the tests below break that chain at different links.
const char kPack[] = "PACK n 1:234/56\nDELETE\n";

const char kInbound[] = "inbound/00000001.pkt";

std::string inbound_packet() {
    const NetAddress sender{2, 5020, 200, 0};
    testkit::PacketBuilder packet(sender, NetAddress{2, 5020, 100, 0});
    for (const char* mark : {"A", "B"})
        packet.message(testkit::packed_heading(sender, NetAddress{1, 234, 56, 0}),
                       std::string("\x01INTL 1:234/56 2:5020/200\r\x01MSGID: 2:5020/200 ") + mark +
                           "\rUnpacked once " + mark + "\r");
    return packet.bytes();
}

// The process is killed as it removes a packet: the removal and every
// change after it never reach the disk.
class KilledAtPacketRemoval final : public testkit::FileSystemWrapper {
public:
    // The base class forwards through the plain interface, while fault_ keeps the fuller type,
    // because stop_at_change is needed as well. The fault system is not owned and must outlive
    // this object.
    explicit KilledAtPacketRemoval(testkit::FaultFileSystem& fault)
        : FileSystemWrapper(static_cast<platform::FileSystem&>(fault)), fault_(fault) {}
    platform::Status remove(const std::string& path) override {
        // Armed just before the call is passed on, so the first change counted is this removal
        // itself: what the run wrote earlier stays on the disk and the packet stays in place.
        if (path.ends_with(".pkt"))
            fault_.stop_at_change(1);
        return FileSystemWrapper::remove(path);
    }
    std::vector<platform::Status> remove_each(const std::vector<std::string>& paths) override {
        return platform::FileSystem::remove_each(paths);  // through remove() above
    }

private:
    testkit::FaultFileSystem& fault_;
};

// The first sync of the run fails, so nothing proves that the packet would survive. The original
// must stay, and the row is closed as done and kept, which leaves the next run nothing to finish.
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
        // Narrows the fault to this path, so the first removal counted is that of the original,
        // and removals of other files neither fail nor use up the count.
        fs.only_paths_containing("netmail/1.msg");
        fs.fail_nth(testkit::FsOp::remove, 1);
        run(fs, kPack);
    }
    ASSERT_TRUE(node.exists("netmail/1.msg"));
    // The fate is already settled as erased, while the state handed says that the removal is still
    // owed. That pair lets the next run finish the job instead of running PACK on the message
    // again.
    EXPECT_EQ(query("SELECT state, fate FROM messages"), (Lines{"handed|erased"}));
    std::filesystem::remove(node.file("vorelin.log"));
    run(platform::posix_file_system(), kPack);
    EXPECT_FALSE(node.exists("netmail/1.msg"));
    EXPECT_EQ(found_in("outbound.001"), 1u) << "packed once";
    EXPECT_EQ(node.log_lines(), (Lines{"^ netmail/1.msg Erased message, finished from run 1"}));
    EXPECT_EQ(query("SELECT state, fate, fate_reason FROM messages"),
              (Lines{"done|erased|finished from run 1"}));
}

// Unlike a packed message, a moved one can be undone on the spot: the copy is removed again and
// the row closes as kept. The next run therefore owes nothing and treats the message as an
// ordinary one, moving it by the script.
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

TEST_F(RunJournalTest, WhatABatchThatCouldNotBeFlushedTookAlongIsWrittenAllTheSame) {
    // The first run leaves its message handed over; it is gone by the next
    // run, whose only batch cannot be flushed: that the removal is settled
    // is written all the same.
    {
        testkit::FaultFileSystem fs(platform::posix_file_system());
        fs.only_paths_containing("netmail/1.msg");
        fs.fail_nth(testkit::FsOp::remove, 1);
        run(fs, kPack);
    }
    ASSERT_EQ(query("SELECT state FROM messages"), (Lines{"handed"}));
    // Removes by hand the original that the first run still owed, so the second run finds the
    // removal already done. That is why the row ends as erased with no reason, not as finished
    // from run 1.
    std::filesystem::remove(node.file("netmail/1.msg"));
    node.write("netmail/2.msg", bytes);
    testkit::FaultFileSystem fs(platform::posix_file_system());
    fs.fail_nth(testkit::FsOp::sync, 1);
    run(fs, kPack);
    EXPECT_TRUE(node.exists("netmail/2.msg"));
    EXPECT_EQ(query("SELECT source, state, fate, fate_reason FROM messages ORDER BY id"),
              (Lines{"netmail/1.msg|done|erased|",
                     "netmail/2.msg|done|kept|the files carrying it could not be flushed"}));
}

// Three messages share a run and only the middle removal fails. Its neighbours must be settled as
// done, whether they come before or after it, and the two scripts differ in what the failure
// leaves: a packed message stays handed, a moved one is kept.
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
        // Both cases use the same names, so the folder and the journal start empty each time;
        // otherwise rows of the first case would show up in the second query.
        std::filesystem::remove_all(node.path() / "netmail");
        std::filesystem::remove(node.file("journal.db"));
        for (const char* name : {"netmail/1.msg", "netmail/2.msg", "netmail/3.msg"})
            node.write(name, bytes);
        testkit::FaultFileSystem fs(platform::posix_file_system());
        fs.only_paths_containing("netmail/2.msg");
        fs.fail_nth(testkit::FsOp::remove, 1);
        run(fs, c.script);
        // This compares pointers, not text. It works because the case stores kPack itself; a
        // literal with the same words need not compare equal.
        const std::string fate = c.script == kPack ? "erased" : "moved";
        EXPECT_EQ(query("SELECT source, state, fate, fate_reason FROM messages ORDER BY id"),
                  (Lines{"netmail/1.msg|done|" + fate + "|", c.second,
                         "netmail/3.msg|done|" + fate + "|"}))
            << c.script;
    }
}

// What a stopped run left of batches that never became durable is put back
// as it stood, and only where the file still stands as that run could have
// left it; a batch the journal knows as durable is left alone.
TEST_F(RunJournalTest, AStoppedRunsUnfinishedBatchesAreTakenBackWhereTheyStillStandAsItLeftThem) {
    run(platform::posix_file_system(), "");  // the journal exists
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open("journal.db", &db), SQLITE_OK);
    // This row is the journal's word that batch 1 of run 99 became durable. Batch 2 gets no row,
    // so only its notes may be acted on.
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO batches(run, batch) VALUES(99, 1)", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // The length is given because a string built from the bare literal would stop at the first
    // zero byte and be empty.
    const std::string terminator("\0\0", 2);
    // Before the append the file was HEADER, MSG1 and the terminator: 6 + 4 + 2 = 12 bytes. MSG2
    // went in at offset 10, over the terminator, making 16. Taking it back means cutting to 12 and
    // putting the two kept bytes back at offset 10.
    node.write("a.pkt", "HEADERMSG1MSG2" + terminator);  // MSG2 over the old terminator
    // At 6 bytes this is shorter than the 12 its note records, which appending cannot have caused,
    // so the file must be left as it is.
    node.write("short.pkt", "HEADER");
    node.write("durable.pkt", "HEADERMSG1MSG2" + terminator);
    node.write("out/5.msg", "another writer's message");
    node.write("out/6.msg", "the stopped run's copy");
    // Built from the device and inode of the file as it stands, so it must be called after the
    // file is written: the result of stat is used without a check.
    const auto identity = [&](const char* name) {
        const auto info = platform::posix_file_system().stat(node.file(name));
        return undo_file_identity(info->device, info->inode);
    };
    // The meaning of kept depends on the kind: for an appended file it holds the bytes that were
    // overwritten, for a created one the identity of the file that was made.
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
    // The note for out/5.msg carries an identity that is not that file's, as if another program
    // had replaced it, while out/6.msg carries its true one. Only the second may be removed.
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
    // The lines run opposite to the notes: the newest change is taken back first. durable.pkt is
    // not mentioned at all, since its batch has a row in the journal.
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
    // Six is the length of HEADER alone, so MSG1 still being there after the run shows that the
    // note was dropped and not acted on.
    n.length = 6;
    node.write(kUndoFile, encode_undo_note(n));
    run(platform::posix_file_system(), "");
    EXPECT_EQ(node.read("a.pkt"), "HEADERMSG1");
    EXPECT_FALSE(node.exists(kUndoFile));
    EXPECT_EQ(node.log_lines(), (Lines{"^  Removed vorelin.und: this run keeps no journal"}));
}

// A packet whose removal failed, or whose run was killed before it went,
// is still there for the next run; with the journal its messages are not
// stored twice, without it they are (mail twice rather than none).
TEST_F(RunJournalTest, APacketLeftInPlaceIsUnpackedOnceWithTheJournal) {
    const struct {
        const char* journal;
        bool killed;  // else the removal fails and the run goes on
        Lines rerun_logged;
        size_t copies;
    } cases[] = {
        {"journal.db", false, {"^  Packet inbound/00000001.pkt already unpacked by run 1"}, 1},
        {"journal.db", true, {"^  Packet inbound/00000001.pkt already unpacked by run 1"}, 1},
        {"", false, {"#  Unpacking inbound/00000001.pkt"}, 2},
    };
    // Each case starts with an empty netmail, no journal and a fresh packet, so the copies counted
    // at its end come from its own two runs.
    for (const auto& c : cases) {
        std::filesystem::remove_all(node.path() / "netmail");
        std::filesystem::create_directories(node.path() / "netmail");
        std::filesystem::remove(node.file("journal.db"));
        node.config.journal = c.journal;
        node.write(kInbound, inbound_packet());
        {
            testkit::FaultFileSystem fs(platform::posix_file_system());
            if (c.killed) {
                KilledAtPacketRemoval killed(fs);
                run_unpacking_stopped(killed);
                // Without this check the case could pass although no packet removal was ever tried
                // and nothing was stopped.
                ASSERT_TRUE(fs.stopped());
            } else {
                fs.only_paths_containing(kInbound);
                fs.fail_nth(testkit::FsOp::remove, 1);
                run_unpacking(fs);
                EXPECT_EQ(node.log_lines(),
                          (Lines{"#  Unpacking inbound/00000001.pkt",
                                 "!  Can't erase inbound/00000001.pkt: Input/output error"}))
                    << c.journal;
            }
        }
        ASSERT_TRUE(node.exists(kInbound)) << c.journal << c.killed;
        clear_log();
        run_unpacking(platform::posix_file_system());
        EXPECT_EQ(node.log_lines(), c.rerun_logged) << c.journal << c.killed;
        EXPECT_FALSE(node.exists(kInbound)) << c.journal << c.killed;
        // With the journal, the second run recognises the packet and only removes it, leaving 1
        // copy. Without it the packet is unpacked again: 1 + 1 = 2 copies of each message.
        EXPECT_EQ(stored_with("Unpacked once A"), c.copies) << c.journal << c.killed;
        EXPECT_EQ(stored_with("Unpacked once B"), c.copies) << c.journal << c.killed;
        clear_log();
    }
}

// The journal remembers a packet only with the batch that made its
// messages durable: when that batch cannot be flushed, the packet stays
// and is unpacked again.
TEST_F(RunJournalTest, APacketWhoseMessagesCouldNotBeFlushedIsNotRemembered) {
    node.write(kInbound, inbound_packet());
    {
        testkit::FaultFileSystem fs(platform::posix_file_system());
        fs.fail_nth(testkit::FsOp::sync, 1);
        run_unpacking(fs);
    }
    ASSERT_TRUE(node.exists(kInbound));
    EXPECT_EQ(query("SELECT path FROM packets"), Lines{});
    clear_log();
    run_unpacking(platform::posix_file_system());
    EXPECT_EQ(node.log_lines(), Lines{"#  Unpacking inbound/00000001.pkt"});
    // The copies written by the first run are still in netmail although their flush failed, so
    // unpacking again brings each message to 2.
    EXPECT_EQ(stored_with("Unpacked once A"), 2u);
    // The run column is 2 because the first run recorded nothing. The size is that of a packet
    // built afresh, which relies on inbound_packet giving the same length at each call.
    EXPECT_EQ(query("SELECT path, size, run FROM packets"),
              (Lines{"inbound/00000001.pkt|" + std::to_string(inbound_packet().size()) + "|2"}));
}

}  // namespace

// The journal inside real vorelinn runs: what it remembers of each message
// and run, duplicates across runs, the removal an earlier run left
// unfinished, and that a journal the run cannot use never stops mail.
#include "formats/journal.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/packet.h"
#include "testing/message_builder.h"
#include "testing/packet_builder.h"
#include "tests/support/journal_rows.h"
#include "tests/support/node_dir.h"
#include "tests/support/run_program.h"
#include "tests/support/script_run.h"

namespace {

using Lines = std::vector<std::string>;
using testkit::MessageBuilder;

// Gives each test a fresh node directory with the journal switched on. Messages and scripts go in
// as files, a real program run acts on them, and the checks read back the journal, the log and the
// folders.
struct JournalRun : ::testing::Test {
    testsupport::NodeDir node;

    JournalRun() {
        // Clears two bits, so 0xFFFF becomes 0xFF7D. Tests that expect a "^" line put 0x0002 back,
        // which gives 0xFF7F.
        node.config.log_mask = 0xFFFF & ~0x0080 & ~0x0002;  // no debug, no reader warnings
        node.config.journal = "journal.db";
        node.index.push_back(IndexRecord{1, 234, 56, 0});
        node.index.push_back(IndexRecord{2, 5020, 200, 0});
        node.scripts.push_back({"test.scr"});
        // Written here but not listed in node.scripts. Only the tests that push it there get it
        // run after test.scr.
        node.write("last.scr", "MOVE out\n");
        std::filesystem::create_directories(node.path() / "out");
        std::filesystem::create_directories(node.path() / "dupes");
    }

    // The builder takes only net and node, so the INTL kludge is what carries zones 1 and 2. With
    // an empty msgid the MSGID kludge is left out altogether, which the tests of the hash and of
    // empty journal columns rely on.
    static MessageBuilder message(const std::string& text, const std::string& msgid) {
        MessageBuilder m;
        m.header.subject = "Netmail";
        m.header.to_name = "Router";
        m.from(5020, 200).to(234, 56);
        m.kludge("INTL 1:234/56 2:5020/200");
        if (!msgid.empty())
            m.kludge("MSGID: " + msgid);
        m.line(text);
        return m;
    }

    Lines run(const std::string& script) { return testsupport::run_test_script(node, script); }

    // The rows a query gives, each as its columns joined by '|'.
    Lines query(const std::string& sql) const {
        return testsupport::journal_rows((node.path() / "journal.db").string(), sql);
    }

    // Changes the journal behind the program's back, to set up a state that a finished run does
    // not leave. ASSERT_EQ returns from this helper only, so the calling test carries on after a
    // failed open. The connection is closed before the next run opens the file.
    void execute(const std::string& sql) const {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((node.path() / "journal.db").c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    // Counts the messages in the packet for 1:234/56 whose text holds the mark. The path follows
    // from the address: zone 1 gives outbound.001, net 234 is 00ea and node 56 is 0038 in hex.
    // Reading starts behind the packet header and stops at the first result that is not a message.
    size_t packed_count(const std::string& mark) const {
        const std::string bytes = node.read("outbound.001/00ea0038.out");
        size_t offset = packet::kHeaderSize;
        size_t found = 0;
        PackedMessage m;
        while (read_packed_message(bytes, offset, m) == PacketRead::message)
            found += m.text.find(mark) != std::string::npos;
        return found;
    }
};

const char kPackAndDelete[] = "TONAME Router\nPACK n 1:234/56\nDELETE\n";

// One message has a MSGID and the other has none. The second row shows that msgid and origin then
// stay empty: origin comes from the MSGID, not from the sender's address, which is filled in both
// rows.
TEST_F(JournalRun, EachMessageIsRememberedWithItsActionsAndTheRunWithItsCounts) {
    node.write("netmail/1.msg", message("First", "2:5020/200 0badcafe").bytes());
    node.write("netmail/2.msg", message("Second", "").bytes());
    run(kPackAndDelete);
    EXPECT_EQ(query("SELECT source, msgid, origin, from_name, from_address, to_name, to_address,"
                    " subject, fate, state, run FROM messages ORDER BY id"),
              (Lines{
                  "netmail/1.msg|2:5020/200 0badcafe|2:5020/200|Sender|2:5020/200|Router|"
                  "1:234/56|Netmail|erased|done|1",
                  "netmail/2.msg|||Sender|2:5020/200|Router|1:234/56|Netmail|erased|done|1",
              }));
    // seq starts again at 1 for each message, so a row is identified by message and seq together.
    // DELETE puts the message nowhere, hence its empty target, node and reason.
    EXPECT_EQ(query("SELECT message, seq, command, script, line, result, target, node, reason"
                    " FROM actions ORDER BY message, seq"),
              (Lines{
                  "1|1|PACK|test.scr|2|done|outbound.001/00ea0038.out|1:234/56|",
                  "1|2|DELETE|test.scr|3|done|||",
                  "2|1|PACK|test.scr|2|done|outbound.001/00ea0038.out|1:234/56|",
                  "2|2|DELETE|test.scr|3|done|||",
              }));
    // The times differ from run to run, so only their order is checked; the comparison yields 1
    // when the run ended no earlier than it started.
    EXPECT_EQ(query("SELECT id, messages, errors, ended >= started FROM runs"), (Lines{"1|2|0|1"}));
    EXPECT_EQ(query("SELECT command, count FROM run_counts ORDER BY command"),
              (Lines{"DELETE|2", "PACK|2"}));
    // The hash stays when only the attributes change.
    const Lines hashes = query("SELECT hash FROM messages ORDER BY id");
    // Must be an ASSERT: the lines below index both elements.
    ASSERT_EQ(hashes.size(), 2u);
    EXPECT_EQ(hashes[0].size(), 32u);
    EXPECT_NE(hashes[0], hashes[1]);
    // The first run erased this file, so the name is free again. The same message with attribute
    // 0x0008 becomes the third row of the journal, id 3, and must have the hash of row 1.
    node.write("netmail/1.msg", message("First", "2:5020/200 0badcafe").attributes(0x0008).bytes());
    run("TONAME Router\nDELETE\n");
    EXPECT_EQ(query("SELECT hash FROM messages WHERE id=3"), Lines{hashes[0]});
}

// Runs the commands that put a message somewhere and checks what each one records. The target may
// be a message file, an echo area or an outbound file. The node is filled only where the result is
// meant for a certain system, so COPY, MOVE and WRITETOJAMECHO leave it empty.
TEST_F(JournalRun, EachActionRecordsWhereItPutTheMessageAndWhyAHandOverFailed) {
    node.config.attach_dir = "/srv/fido/files";
    node.config.packet_dir = "packets";
    // The folder "nowhere" is left out on purpose: the second COPY has to fail and record its
    // reason.
    for (const char* folder : {"archive", "packets", "echo"})
        std::filesystem::create_directories(node.path() / folder);
    node.write("reply.tpl", "Text\n");
    MessageBuilder m = message("Files", "");
    m.header.subject = "nodelist.zip";
    m.attributes(0x0100);  // Local: the sysop's own, so ATTACH takes its subject
    node.write("netmail/1.msg", m.bytes());
    // The order decides the expected names. 1.msg is the original, so FORWARD, MAKEMSG and BOUNCE
    // create 2.msg, 3.msg and 4.msg in turn. MOVE comes last because it takes the original out of
    // netmail. The failed COPY does not end the script, as the rows after it show.
    run("COPY archive\n"
        "COPY nowhere\n"
        "FORWARD 2:5020/1 reply.tpl\n"
        "MAKEMSG \"Robot\" 2:5020/100 \"Sysop\" 2:5020/1 \"Hi\" reply.tpl\n"
        "BOUNCE reply.tpl\n"
        "WRITETOJAMECHO echo/area \"Robot\" 2:5020/100 \"All\" reply.tpl \"Hi\"\n"
        "MAKEPKT \"Robot\" 2:5020/100 \"All\" 1:234/56 \"Hi\" \"\" reply.tpl 1:234/56\n"
        "ATTACH\n"
        "FREQ 2:5020/1\n"
        "PACK n 1:234/56\n"
        "MOVE out\n");
    // MAKEPKT is checked apart from the others because the test does not fix the packet's file
    // name, only its folder and that the recorded path leads to a real file.
    const Lines packets = query("SELECT target FROM actions WHERE command='MAKEPKT'");
    ASSERT_EQ(packets.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a test for the prefix.
    EXPECT_EQ(packets[0].rfind("packets/", 0), 0u) << packets[0];
    EXPECT_TRUE(std::filesystem::exists(node.path() / packets[0])) << packets[0];
    EXPECT_EQ(query("SELECT command, result, target, node, reason FROM actions"
                    " WHERE command<>'MAKEPKT' ORDER BY seq"),
              (Lines{
                  "COPY|done|archive/1.msg||",
                  "COPY|failed|nowhere||Can't copy message: cannot create a new message in nowhere:"
                  " No such file or directory",
                  "FORWARD|done|netmail/2.msg|2:5020/1|",
                  "MAKEMSG|done|netmail/3.msg|2:5020/1|",
                  "BOUNCE|done|netmail/4.msg|2:5020/200|",
                  "WRITETOJAMECHO|done|echo/area||",
                  "ATTACH|done|outbound.001/00ea0038.flo|1:234/56|",
                  "FREQ|done|outbound/139c0001.req|2:5020/1|",
                  "PACK|done|outbound.001/00ea0038.out|1:234/56|",
                  "MOVE|done|out/1.msg||",
              }));
}

// An empty .bsy file is enough to mark 1:234/56 as busy. No packet path can be recorded then, so
// the target holds the arguments of the command as written, "n 1:234/56", and the reason names the
// flag file.
TEST_F(JournalRun, AHandOverToABusySystemRecordsTheBusyLine) {
    node.write("netmail/1.msg", message("First", "").bytes());
    std::filesystem::create_directories(node.path() / "outbound.001");
    node.write("outbound.001/00ea0038.bsy", "");
    run(kPackAndDelete);
    EXPECT_EQ(query("SELECT command, result, target, node, reason FROM actions ORDER BY seq"),
              (Lines{
                  "PACK|failed|n 1:234/56|1:234/56|System 1:234/56 is busy"
                  " (outbound.001/00ea0038.bsy), message kept for the next run",
                  "DELETE|done|||",
              }));
}

// What the sysop asks the viewer: which packet carries the message, and
// whether the mailer has taken it.
TEST_F(JournalRun, TheViewerShowsThePacketOfAPackedMessageAndWhenTheMailerTookIt) {
    node.write("netmail/1.msg", message("First", "2:5020/200 0badcafe").bytes());
    run(kPackAndDelete);
    // Only the serial part of the MSGID is given, and that is enough to find the message. The
    // journal's name is relative to the node directory the viewer runs in.
    const auto view = [&] {
        return testsupport::run_program(testsupport::built_program("vorelinview"),
                                        {"--journal", "--msgid", "0badcafe", "journal.db"},
                                        node.path());
    };
    // Everything up to the status is shared by both checks and has to appear as one unbroken
    // block. The two views may therefore differ only in the words after "status: ".
    const char packed[] =
        "        command: PACK\n"
        "        result: done\n"
        "        target: outbound.001/00ea0038.out\n"
        "        node: 1:234/56\n"
        "        mailer:\n"
        "          status: ";
    const auto waiting = view();
    EXPECT_EQ(waiting.exit_code, 0) << waiting.console;
    EXPECT_NE(waiting.console.find(std::string(packed) + "waiting in the outbound\n"),
              std::string::npos)
        << waiting.console;
    // As the mailer does once it has sent the packet.
    std::filesystem::remove(node.path() / "outbound.001/00ea0038.out");
    const auto taken = view();
    EXPECT_EQ(taken.exit_code, 0) << taken.console;
    EXPECT_NE(
        taken.console.find(std::string(packed) + "gone from the outbound: taken by the mailer\n"),
        std::string::npos)
        << taken.console;
}

TEST_F(JournalRun, DuplicatesAreFoundAcrossRunsWithinTheDaysOfTheHistory) {
    // A duplicate goes to dupes/, any other message to out/.
    const std::string script = "DUPE\nMOVE dupes\n";
    // Catches what DUPE let through: such a message goes on to last.scr and ends in out/. The mode
    // set below keeps a message already moved to dupes/ from being carried on into that script.
    node.scripts.push_back({"last.scr"});
    node.config.removed_message_mode = 2;  // EndAllScripts
    struct Case {
        const char* name;
        uint16_t days;
        std::string msgid;
        const char* second_run_goes_to;
    } cases[] = {
        {"by MSGID", 30, "2:5020/200 0badcafe", "dupes"},
        {"by hash, without MSGID", 30, "", "dupes"},
        {"history off", 0, "2:5020/200 0badcafe", "out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first and third cases use the same message, so a journal kept between cases would
        // make the later one's first run find a duplicate. The folders are emptied as well, so
        // that files of an earlier case do not satisfy the checks.
        std::filesystem::remove(node.file("journal.db"));
        for (const char* folder : {"out", "dupes"}) {
            std::filesystem::remove_all(node.path() / folder);
            std::filesystem::create_directories(node.path() / folder);
        }
        node.config.dupe_history_days = c.days;
        // Both runs get exactly these bytes. Without a MSGID the hash is all that can tell the
        // second copy is a duplicate, so nothing in the message may change.
        const std::string bytes = message("Resent", c.msgid).bytes();
        node.write("netmail/1.msg", bytes);
        run(script);
        EXPECT_TRUE(node.exists("out/1.msg"));
        node.write("netmail/1.msg", bytes);  // the same packet tossed again
        run(script);
        EXPECT_TRUE(node.exists(std::string(c.second_run_goes_to) + "/1.msg"));
        EXPECT_FALSE(node.exists("netmail/1.msg"));
    }
}

// The serials are equal but the addresses are 2:5020/200 and 2:5020/300, so the MSGID has to be
// compared as a whole. The texts differ too, which keeps the hash from matching.
TEST_F(JournalRun, AnotherMessageWithTheSameMsgidFromAnotherAddressIsNoDuplicate) {
    node.config.dupe_history_days = 30;
    node.config.removed_message_mode = 2;
    node.scripts.push_back({"last.scr"});
    const std::string script = "DUPE\nMOVE dupes\n";
    node.write("netmail/1.msg", message("One", "2:5020/200 0badcafe").bytes());
    run(script);
    node.write("netmail/2.msg", message("Two", "2:5020/300 0badcafe").bytes());
    run(script);
    EXPECT_TRUE(node.exists("out/2.msg"));
    EXPECT_FALSE(node.exists("dupes/1.msg"));
}

TEST_F(JournalRun, ARemovalARunLeftUnfinishedIsFinishedNotHandedOverAgain) {
    node.config.log_mask = 0xFFFF & ~0x0080;  // warnings too
    const std::string bytes = message("Once only", "2:5020/200 0badcafe").bytes();
    node.write("netmail/1.msg", bytes);
    run(kPackAndDelete);
    ASSERT_EQ(packed_count("Once only"), 1u);
    // As a run killed after its batch was durable and before the original
    // went leaves the node.
    node.write("netmail/1.msg", bytes);
    // The first run left the state at "done". Setting it back to "handed" while the original lies
    // in netmail again makes the journal say that the message went out but was not yet removed.
    execute("UPDATE messages SET state='handed'");
    EXPECT_EQ(run(kPackAndDelete), (Lines{"^ netmail/1.msg Erased message, finished from run 1"}));
    EXPECT_FALSE(node.exists("netmail/1.msg"));
    EXPECT_EQ(packed_count("Once only"), 1u) << "handed over once";
    // The query has no WHERE, so the single row also proves that finishing the removal updates the
    // old entry and adds no new one.
    EXPECT_EQ(query("SELECT state, fate, fate_reason FROM messages"),
              (Lines{"done|erased|finished from run 1"}));

    // Another message under the same name is mail of its own.
    node.write("netmail/1.msg", message("Another", "2:5020/200 0badcafe").bytes());
    execute("UPDATE messages SET state='handed'");
    run(kPackAndDelete);
    EXPECT_EQ(packed_count("Another"), 1u);
    EXPECT_FALSE(node.exists("netmail/1.msg"));
}

// /U remembers each packet it unpacked by its name, size and time: the
// same packet found again (restored from a backup, or left by a removal
// that failed) is only erased, while a packet that came since under the
// same name is new mail.
TEST_F(JournalRun, APacketIsUnpackedOnceAndANewOneUnderItsNameIsUnpackedToo) {
    node.config.log_mask = 0xFFFF & ~0x0080;  // warnings too
    const NetAddress sender{2, 5020, 200, 0};
    // The mark stands twice in the text, as the MSGID serial and as a line of its own. "first" and
    // "other" both have five letters and so give packets of equal size, while "another" makes the
    // text 4 bytes longer.
    const auto packet = [&](const std::string& mark) {
        testkit::PacketBuilder p(sender, NetAddress{2, 5020, 100, 0});
        p.message(
            testkit::packed_heading(sender, NetAddress{1, 234, 56, 0}),
            "\x01INTL 1:234/56 2:5020/200\r\x01MSGID: 2:5020/200 " + mark + "\r" + mark + "\r");
        return p.bytes();
    };
    // Starts the program itself, as /U takes its folders from the command line. test.scr is left
    // empty so that no script touches the unpacked mail. The log is removed after reading, so each
    // call returns the lines of its own run only.
    const auto unpack = [&] {
        node.write_config_files();
        node.write("test.scr", "");
        const auto result =
            testsupport::run_program(testsupport::built_program("vorelinn"),
                                     {"/Q", "/U", "inbound", "netmail"}, node.path());
        EXPECT_EQ(result.exit_code, 0) << result.console;
        const Lines lines = node.log_lines();
        std::filesystem::remove(node.file(node.config.log_file));
        return lines;
    };
    // Looks for the mark between two carriage returns, which only the body line has: in the MSGID
    // line a space stands before it. For the same reason "other" is not found inside "another".
    const auto stored = [&](const std::string& mark) {
        size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(node.path() / "netmail"))
            n += node.read("netmail/" + e.path().filename().string()).find("\r" + mark + "\r") !=
                 std::string::npos;
        return n;
    };
    const std::string path = "inbound/00000001.pkt";
    node.write(path, packet("first"));
    // Has to be read before the first unpack, which erases the packet.
    const auto first_time = std::filesystem::last_write_time(node.file(path));
    EXPECT_EQ(unpack(), Lines{"#  Unpacking inbound/00000001.pkt"});
    ASSERT_EQ(stored("first"), 1u);

    // The cases build on each other, since netmail is never emptied. "first" is stored once before
    // the loop, still once after the restored packet, and twice after the one sent a second later.
    const struct {
        const char* name;
        std::string bytes;
        std::chrono::seconds later;  // its time, after the first packet's
        const char* mark;
        size_t stored;  // messages with the mark afterwards
    } cases[] = {
        {"restored as it was", packet("first"), std::chrono::seconds(0), "first", 1},
        {"sent again", packet("first"), std::chrono::seconds(1), "first", 2},
        {"another of the same size", packet("other"), std::chrono::seconds(2), "other", 1},
        {"another at the same time", packet("another"), std::chrono::seconds(0), "another", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        node.write(path, c.bytes);
        // Set after the write, because writing the file gives it the current time.
        std::filesystem::last_write_time(node.file(path), first_time + c.later);
        // True for the first case only. "sent again" has the same bytes but another time, and
        // "another at the same time" has the same time but another size.
        const bool known = c.later.count() == 0 && c.bytes == packet("first");
        EXPECT_EQ(unpack(), Lines{known ? "^  Packet inbound/00000001.pkt already unpacked by run 1"
                                        : "#  Unpacking inbound/00000001.pkt"});
        EXPECT_FALSE(node.exists(path));
        EXPECT_EQ(stored(c.mark), c.stored);
    }
    // The packet before the loop and the three new ones in it make 4; the restored packet adds no
    // row.
    EXPECT_EQ(query("SELECT count(*) FROM packets"), Lines{"4"});
}

// Covers a journal that cannot be opened and one that opens but is no database. In both cases mail
// is packed and erased as usual, the run ends with 0, and the failure counts as one error.
TEST_F(JournalRun, AJournalThatCannotBeUsedNeverStopsMail) {
    struct Case {
        const char* name;
        std::string journal;
        std::string contents;  // written there first, when not empty
        std::string line;
    } cases[] = {
        {"its folder is missing", "missing/journal.db", "",
         "!  Can't open journal missing/journal.db: cannot open: unable to open database file; "
         "the run goes on without it"},
        {"it is damaged", "journal.db", std::string(4096, 'x'),
         "!  Can't open journal journal.db: cannot set up: file is not a database; the run goes "
         "on without it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node.config.journal = c.journal;
        std::filesystem::remove(node.file("journal.db"));
        if (!c.contents.empty())
            node.write(c.journal, c.contents);
        node.write("netmail/1.msg", message("Still goes", "").bytes());
        // Set up by hand instead of through run(), because the exit code and the error output are
        // needed here and run() returns only log lines.
        node.write_config_files();
        node.write("test.scr", kPackAndDelete);
        const auto result = testsupport::run_program_errors_apart(
            testsupport::built_program("vorelinn"), {"/Q"}, node.path());
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.errors, "vorelinn: 1 error in this run, see vorelin.log\n");
        const Lines log = node.log_lines();
        ASSERT_FALSE(log.empty());
        // The journal's failure must be the first line of the log, ahead of anything about mail.
        EXPECT_EQ(log.front(), c.line);
        EXPECT_FALSE(node.exists("netmail/1.msg"));
        EXPECT_GE(packed_count("Still goes"), 1u);
        // Clears the log and the packet, so the next case cannot pass on what this one left.
        std::filesystem::remove(node.file(node.config.log_file));
        std::filesystem::remove_all(node.path() / "outbound.001");
    }
}

}  // namespace

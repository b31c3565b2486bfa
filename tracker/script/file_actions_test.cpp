/*
 * Runs the file and process actions of the scripts through the command dispatch and checks what
 * they leave on the disk, in the log and in the message. A typical test writes a message with
 * open_message, issues commands with run_command and compares bytes and log lines. A successful
 * MOVE or DELETE takes the original away only when end_batch runs, so a test must end the batch
 * before it looks for the result. The actions share hand_over_failed: a failed copy, semaphore or
 * template write sets it, and a later DELETE then keeps the message. The EXEC tests need a real
 * directory; the others use a node in memory whose file system can be told to fail.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "formats/log_levels.h"
#include "platform/staging_name.h"
#include "tracker/script/handler_test_fixture.h"
#include "tracker/script/run_script.h"
#include "tracker/script/script_test_handlers.h"

namespace {

// The body runs past its NUL: a copy carries every byte to the end.
const std::string kBody = std::string("Line one\r\x01MSGID: 2:5020/1 12345678\r") + '\0' + "after";

// The helpers are written once and take the kind of node as a parameter, so the same checks serve
// the node in memory and the real directory. The base depends on Node, so its members are not
// found by plain name; the using lines bring them into reach.
template <class Node>
class FileActionTestOn : public HandlerTestOn<Node> {
protected:
    using Base = HandlerTestOn<Node>;
    using Base::compose;
    using Base::delivery;
    using Base::handlers;
    using Base::header;
    using Base::message;
    using Base::message_on_disk;
    using Base::node;

    // What the script commands keep for the run.
    ScriptMemory script_memory;

    // The handlers are bound to the fixture's own compose, delivery and script memory, so what one
    // command leaves there is seen by the next command of the same test. The archive directory
    // must exist beforehand, because MOVE and COPY do not create their target.
    FileActionTestOn() {
        handlers = script_test_handlers(compose, delivery, script_memory);
        node.file_system().make_directory(archive());
    }

    std::string archive() const { return node.file("archive"); }

    // Sorted so that a test can compare with a fixed list whatever order the directory gives. A
    // directory that cannot be listed yields an empty list, the same as an empty one, so an empty
    // result does not prove that the directory is there.
    std::vector<std::string> names_in(const std::string& dir) const {
        std::vector<std::string> names =
            node.file_system().list_directory(node.file(dir)).value_or(std::vector<std::string>{});
        std::sort(names.begin(), names.end());
        return names;
    }

    // The message as a script left it: in place, open, not marked closed.
    void expect_message_untouched() {
        // Compared with the fixture's header, not with the one held by message.file: an edit made
        // only in memory must not have reached the disk.
        EXPECT_EQ(message_on_disk(), encode_message_header(header) + kBody);
        EXPECT_FALSE(message.file.closed());
        EXPECT_FALSE(message.file.closed());
    }
};

using FileActionTest = FileActionTestOn<testkit::MemoryNode>;

// The removal belongs to the batch: after run_command the original is still there and nothing is
// logged, and both change at end_batch.
TEST_F(FileActionTest, MoveCopiesTheHeaderInMemoryAndEveryByteThenRemovesTheOriginal) {
    open_message(kBody);
    // An edit held only in memory makes the stored file differ from what must arrive, so a link to
    // the old file would deliver the wrong subject and the message has to be written out anew.
    message.file.header().subject = "Edited, not written back";
    run_command(Command::MOVE, archive());
    EXPECT_TRUE(node.exists(kMessageName)) << "removed only with the batch";
    EXPECT_TRUE(log_lines().empty());
    end_batch();

    // The expected header is encoded from memory and so carries the edited subject, while kBody
    // checks that the bytes behind the NUL came along.
    EXPECT_EQ(node.read("archive/1.msg"), encode_message_header(message.file.header()) + kBody);
    EXPECT_FALSE(node.exists(kMessageName));
    EXPECT_TRUE(message.file.closed());
    EXPECT_TRUE(message.file.closed());
    EXPECT_EQ(log_lines(),
              std::vector<std::string>{logged('#', "Moved to " + archive() + "/1.msg")});
    EXPECT_FALSE(message.hand_over_failed);
}

// Unchanged, the message keeps its file and only gains the new name: no
// byte is written, and removing the old name frees nothing on the disk.
TEST_F(FileActionTest, AnUnchangedMessageIsMovedByALinkToItsFile) {
    open_message(kBody);
    const auto before = node.fs.stat(kMessageName);
    ASSERT_TRUE(before);
    run_command(Command::MOVE, archive());
    end_batch();

    const auto after = node.fs.stat("archive/1.msg");
    ASSERT_TRUE(after);
    // The same inode under the new name proves a link. Equal bytes alone would also be found after
    // a copy.
    EXPECT_EQ(after->inode, before->inode);
    EXPECT_EQ(names_in("archive"), std::vector<std::string>{"1.msg"}) << "its one name";
    EXPECT_TRUE(names_in("netmail").empty()) << "the old name is gone";
    EXPECT_EQ(node.read("archive/1.msg"), encode_message_header(header) + kBody);
    EXPECT_FALSE(node.exists(kMessageName));
    EXPECT_EQ(log_lines(),
              std::vector<std::string>{logged('#', "Moved to " + archive() + "/1.msg")});
}

// The target is given once with a trailing slash and once without, and the log must show a single
// slash in both cases. The second copy takes number 2 because 1.msg is already there, so no
// earlier copy is overwritten.
TEST_F(FileActionTest, CopyLeavesTheMessageOpenAndNumbersCopiesOneAfterTheOther) {
    open_message(kBody);
    run_command(Command::COPY, archive() + "/");
    run_command(Command::COPY, archive());

    const std::string copy = encode_message_header(header) + kBody;
    EXPECT_EQ(names_in("archive"), (std::vector<std::string>{"1.msg", "2.msg"}));
    EXPECT_EQ(node.read("archive/1.msg"), copy);
    EXPECT_EQ(node.read("archive/2.msg"), copy);
    expect_message_untouched();
    EXPECT_EQ(log_lines(), (std::vector<std::string>{
                               logged('#', "Copied to " + archive() + "/1.msg"),
                               logged('#', "Copied to " + archive() + "/2.msg"),
                           }));
}

// Bytes after a text's terminator, and a name that fills its whole field,
// are part of the header as read: copies and rewrites keep them.
TEST_F(FileActionTest, HeaderBytesTheRunDidNotChangeAreKept) {
    std::string raw = encode_message_header(header);
    // The replacement has exactly the length of the field, or the later fields would shift: 8
    // letters, a NUL and 9 letters make 18 bytes, and 18 times 'f' fills up the 36. The explicit
    // length 18 is needed because the literal would otherwise end at its NUL.
    raw.replace(0, 36, std::string("John Doe\0left over", 18) + std::string(18, 'f'));
    raw.replace(36, 36, std::string(36, 't'));
    // "Hello World" takes 11 bytes from offset 72 and its terminator the twelfth, so these four
    // bytes start right behind the terminator. The subject still reads the same, but the field now
    // holds leftovers.
    raw.replace(72 + 12, 4, std::string("\0old", 4));
    const std::string original = raw + kBody;
    // Written and opened by hand, since open_message would store a fresh encoding of the header
    // without these leftovers.
    node.write(kMessageName, original);
    ASSERT_TRUE(message.file.open(fs, tracker.message_path));

    run_command(Command::COPY, archive());
    EXPECT_EQ(node.read("archive/1.msg"), original);
    run_command(Command::SETPVT, "");
    run_command(Command::SETSUBJ, "New");
    std::string expected = original;
    // SETPVT may change this one bit and no other byte, so the odd name fields must come through
    // the rewrite as they were.
    expected[186] = static_cast<char>(expected[186] | 0x01);
    // A changed text is different: its whole field of 72 bytes is renewed, 3 letters and 69 NULs,
    // and the old leftovers behind the subject go with it.
    expected.replace(72, 72, "New" + std::string(69, '\0'));
    EXPECT_EQ(message_on_disk(), expected);
}

// With no message open the three actions fail alike, with one line apiece. The file stays on the
// disk, so DELETE does not fall back on the path of a message that was closed.
TEST_F(FileActionTest, MessageActionsAfterTheMessageWasClosedDoNothing) {
    open_message(kBody);
    close_message();
    for (Command c : {Command::MOVE, Command::COPY, Command::DELETE})
        run_command(c, archive());
    EXPECT_TRUE(names_in("archive").empty());
    EXPECT_TRUE(node.exists(kMessageName));
    EXPECT_EQ(log_lines(), std::vector<std::string>(3, logged('!', "Message file does not exist")));
}

// A copy that cannot be completed leaves no trace in the target directory
// and the original where it was, open, for the rest of the run.
TEST_F(FileActionTest, ACopyThatCannotBeCompletedKeepsTheOriginal) {
    // One way for a hand-over to fail. The arm functions are plain function pointers, so the
    // lambdas in the table cannot capture anything; text that needs archive() goes into why
    // instead.
    struct Fault {
        const char* name;
        const char* path;  // the fault hits only paths holding this
        void (*arm)(testkit::FaultFileSystem&);
        std::string why;  // after the failure text; empty for none
    };
    using testkit::FsOp;
    const Fault faults[] = {
        // MOVE first gives an unchanged message its new name by a link, and
        // copies it when that fails: the faults of the copy come with a
        // failed link.
        {"write fails", "archive",
         [](auto& f) {
             f.fail_nth(FsOp::link, 1);
             f.fail_nth(FsOp::write, 1);
         },
         ": cannot write a new message in " + archive() + ": Input/output error"},
        {"disk full", "archive",
         [](auto& f) {
             f.fail_nth(FsOp::link, 1);
             // Too little even for the header, whose attribute byte alone lies at offset 186, so
             // the copy breaks off early whatever the body holds.
             f.set_space_left(100);
         },
         ": cannot write a new message in " + archive() + ": No space left on device"},
        {"close fails", "archive",
         [](auto& f) {
             f.fail_nth(FsOp::link, 1);
             f.fail_nth(FsOp::close, 1);
         },
         ": cannot close a new message in " + archive() + ": Input/output error"},
        {"message unreadable", kMessageName, [](auto& f) { f.fail_nth(FsOp::read, 1); }, ""},
    };
    // Both actions run against the same faults, and their log lines differ only in this opening
    // text.
    const std::pair<Command, const char*> actions[] = {
        {Command::MOVE, "Can't move message"},
        {Command::COPY, "Can't copy message"},
    };
    for (const Fault& fault : faults) {
        for (const auto& [command, failure] : actions) {
            open_message(kBody);
            node.remove("vorelin.log");
            fs.clear_faults();
            fs.only_paths_containing(fault.path);
            fault.arm(fs);
            // The message is opened again with the fault already armed. The assertion demands that
            // opening still succeeds, so the failure has to come from the command itself.
            message.file = OpenMessage();
            ASSERT_TRUE(message.file.open(fs, tracker.message_path));
            // Each case is a run of its own.
            ComposeMemory run_compose;
            DeliveryMemory run_delivery;
            ScriptMemory run_script_memory;
            // The case before has left this set; without the reset the check below would pass even
            // if the command forgot to set it.
            message.hand_over_failed = false;

            // The context is built by hand because run_command would use the fixture's handlers,
            // whose memories live across the cases. The batch is not ended: a failed MOVE reports
            // at once and leaves nothing waiting.
            ScriptContext ctx{tracker, message, run, archive(), "", command, 0, {}};
            execute_command(script_test_handlers(run_compose, run_delivery, run_script_memory),
                            ctx);
            // A command may stop before it has used up its faults, and one left over could hit the
            // calls that follow.
            fs.clear_faults();

            SCOPED_TRACE(std::string(fault.name) + ", " + failure);
            EXPECT_TRUE(names_in("archive").empty());
            expect_message_untouched();
            EXPECT_TRUE(message.hand_over_failed);
            const auto lines = log_lines();
            ASSERT_FALSE(lines.empty());
            // Only the last line is compared. It must be the failure text of the action with its
            // reason, or the bare text for the unreadable message, where why is empty.
            EXPECT_EQ(lines.back(), logged('!', failure + fault.why));
            message.file = OpenMessage();
        }
    }
}

// MOVE tries a link first and then a copy, and both fail here. The exact comparison of the log
// shows that the failed link adds no line of its own.
TEST_F(FileActionTest, MoveIntoAMissingDirectoryLeavesTheMessageInPlace) {
    open_message(kBody);
    run_command(Command::MOVE, node.file("nowhere"));
    expect_message_untouched();
    ASSERT_FALSE(log_lines().empty());
    EXPECT_EQ(log_lines(), std::vector<std::string>{logged(
                               '!', "Can't move message: cannot create a new message in " +
                                        node.file("nowhere") + ": No such file or directory")})
        << "one line, the reason on it";
}

// Otherwise the next run would move it a second time.
TEST_F(FileActionTest, MoveWhoseOriginalCannotBeRemovedTakesItsCopyBack) {
    open_message(kBody);
    // The fault is confined to the original. The copy in the archive must stay removable, since
    // taking it back is what this test is about.
    fs.only_paths_containing("netmail/1.msg");
    fs.fail_nth(testkit::FsOp::remove, 1);
    run_command(Command::MOVE, archive());
    end_batch();
    EXPECT_TRUE(names_in("archive").empty());
    EXPECT_TRUE(node.exists(kMessageName));
    EXPECT_TRUE(message.file.closed());
    // No "Moved to" line may appear, because in the end nothing was moved; the failed removal is
    // the one thing reported.
    EXPECT_EQ(log_lines(),
              (std::vector<std::string>{
                  logged('!', "Permision denied to delete message file: Input/output error"),
              }));
}

TEST_F(FileActionTest, DeleteErasesOrReportsAndAlwaysClosesTheMessage) {
    open_message(kBody);
    run_command(Command::DELETE, "");
    end_batch();
    EXPECT_FALSE(node.exists(kMessageName));
    EXPECT_TRUE(message.file.closed());
    EXPECT_TRUE(message.file.closed());

    open_message(kBody);
    // Armed after open_message, so that the removal asked for by DELETE is the first one the fault
    // can meet.
    fs.fail_nth(testkit::FsOp::remove, 1);
    run_command(Command::DELETE, "");
    end_batch();
    EXPECT_TRUE(node.exists(kMessageName));
    EXPECT_TRUE(message.file.closed());
    EXPECT_TRUE(message.file.closed());
    EXPECT_EQ(log_lines(), (std::vector<std::string>{
                               logged('#', "Erased"),
                               logged('!', "Can't erase message file: Input/output error"),
                           }));
}

// "Erased" and "Moved to" wait for the batch; the LOGSTART and LOGEND texts
// pending when DELETE or MOVE ran are theirs all the same, and a line
// logged meanwhile goes without them.
TEST_F(FileActionTest, ALineThatWaitsForItsBatchKeepsItsDecoration) {
    // DELETE claims the pending ">" when it runs, not when its line is written. So "x" is logged
    // first and plain, and "Erased>" follows at the end of the batch.
    open_message(kBody);
    run_command(Command::LOGEND, ">");
    run_command(Command::DELETE, "");
    run_command(Command::OUTLOG, "x");
    end_batch();
    EXPECT_EQ(log_lines(), (std::vector<std::string>{logged('-', "x"), logged('#', "Erased>")}));

    node.remove("vorelin.log");
    open_message(kBody);
    // The "[" was pending when MOVE ran and goes to its line; the "]" was set after MOVE and goes
    // to "y", although that line is written before the one of MOVE.
    run_command(Command::LOGSTART, "[");
    run_command(Command::MOVE, archive());
    run_command(Command::LOGEND, "]");
    run_command(Command::OUTLOG, "y");
    end_batch();
    EXPECT_EQ(log_lines(),
              (std::vector<std::string>{logged('-', "y]"),
                                        logged('#', "[Moved to " + archive() + "/1.msg")}));

    // Not written at all: the decoration waits for the next line written.
    node.remove("vorelin.log");
    // Takes the '#' level out of the log, so "Erased" is never written and its ">" has to pass to
    // "z" instead of being lost.
    tracker.config.record.log_mask &= static_cast<uint16_t>(~log_levels::level_bit('#'));
    open_message(kBody);
    run_command(Command::LOGEND, ">");
    run_command(Command::DELETE, "");
    run_command(Command::OUTLOG, "z");
    end_batch();
    EXPECT_EQ(log_lines(), std::vector<std::string>{logged('-', "z>")});
}

// The failed COPY sets hand_over_failed, and DELETE then refuses at once, without waiting for the
// batch. The message is closed all the same, so the commands after it find none open.
TEST_F(FileActionTest, DeleteKeepsAMessageWhoseHandOverFailed) {
    open_message(kBody);
    run_command(Command::COPY, node.file("nowhere"));
    run_command(Command::DELETE, "");
    EXPECT_EQ(message_on_disk(), encode_message_header(header) + kBody);
    EXPECT_TRUE(message.file.closed());
    EXPECT_TRUE(message.file.closed());
    const auto lines = log_lines();
    // Guards the index below: with fewer than two lines the unsigned subtraction would wrap around
    // to a huge number.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2],
              logged('!', "Can't copy message: cannot create a new message in " +
                              node.file("nowhere") + ": No such file or directory"));
    EXPECT_EQ(lines.back(), logged('!', "Message kept: an earlier hand-over of it failed"));
}

// The sysop's own message names its files as it likes.
TEST_F(FileActionTest, DeleteAttachRemovesEachNamedFileAsWritten) {
    header.attributes = stored_message::kLocal;
    node.write("second.zip", "z");
    // Runs of blanks in front of and between the names must not produce empty names. first.zip
    // does not exist: its error is logged and the next name is still handled.
    header.subject = "  " + node.file("first.zip") + "  " + node.file("second.zip");
    open_message(kBody);
    close_message();  // the message itself plays no part
    run_command(Command::DELETEATTACH, "");
    EXPECT_FALSE(node.exists("second.zip"));
    EXPECT_EQ(
        log_lines(),
        (std::vector<std::string>{
            logged('!', "Can't erase " + node.file("first.zip") + ": No such file or directory"),
            logged('#', "Erased " + node.file("second.zip")),
        }));

    // A file whose real name is "*.zip" shows that the names are not patterns: it goes, and a.zip,
    // which the pattern would match, stays.
    node.write("*.zip", "literal");
    node.write("a.zip", "a");
    message.file.header().subject = node.file("*.zip");
    run_command(Command::DELETEATTACH, "");
    EXPECT_FALSE(node.exists("*.zip"));
    EXPECT_TRUE(node.exists("a.zip"));

    // With no name in the subject there is nothing to erase, and no line is logged either.
    message.file.header().subject = "";
    const size_t before = log_lines().size();
    run_command(Command::DELETEATTACH, "");
    EXPECT_EQ(log_lines().size(), before);
}

// An existing flag file is emptied, not just left alone. The name with a blank shows that the
// whole argument is one path and is not split. A failure to create the file counts as a failed
// hand-over, success does not touch the mark.
TEST_F(FileActionTest, SemaphoreLeavesAnEmptyFile) {
    node.write("flags/out.now", "old content");
    run_command(Command::SEMAPHORE, node.file("flags/out.now"));
    run_command(Command::SEMAPHORE, node.file("flags/new one.flg"));
    EXPECT_FALSE(message.hand_over_failed);
    run_command(Command::SEMAPHORE, node.file("nowhere/x.flg"));
    EXPECT_TRUE(message.hand_over_failed);
    EXPECT_EQ(node.read("flags/out.now"), "");
    EXPECT_TRUE(node.exists("flags/new one.flg"));
    EXPECT_EQ(log_lines(), (std::vector<std::string>{
                               logged('&', "Creating Semaphore " + node.file("flags/out.now")),
                               logged('&', "Creating Semaphore " + node.file("flags/new one.flg")),
                               logged('!', "Can't Create " + node.file("nowhere/x.flg") +
                                               ": No such file or directory"),
                           }));
}

// Each action runs twice, which tells them apart: the written file holds the text once with "old"
// gone, the appended one holds its old line and the text two times. Success adds nothing to the
// log beyond the announcing line, four lines for four commands.
TEST_F(FileActionTest, WriteToFileReplacesAndAppendToFileAddsTheExpandedTemplate) {
    node.write("note.tpl", "From ~FN: ~HS\r\n");
    open_message(kBody);
    const std::string tpl = node.file("note.tpl");
    const std::string written = node.file("written.txt");
    const std::string appended = node.file("appended.txt");
    node.write("written.txt", "old");
    node.write("appended.txt", "old\r\n");
    for (int i = 0; i < 2; ++i) {
        run_command(Command::WRITETOFILE, tpl + " " + written);
        run_command(Command::APPENDTOFILE, tpl + " " + appended);
    }
    EXPECT_EQ(node.read("written.txt"), "From John Doe: Hello World\r\n");
    EXPECT_EQ(node.read("appended.txt"),
              "old\r\nFrom John Doe: Hello World\r\nFrom John Doe: Hello World\r\n");
    const auto lines = log_lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], logged('%', "Writing template " + tpl + " to file " + written));
    EXPECT_EQ(lines[1], logged('%', "Appending template " + tpl + " to file " + appended));
}

// Each failure marks the message, so that a DELETE after it keeps the mail.
TEST_F(FileActionTest, TemplateFileFailures) {
    node.write("note.tpl", "~FN\r\n");
    open_message(kBody);
    const std::string tpl = node.file("note.tpl");
    const std::string missing_dir_output = node.file("nowhere/out.txt");
    // The missing template is found before the action announces itself, so the first case logs one
    // line. The two outputs in a missing directory fail after the announcement and log two lines
    // apiece.
    const std::pair<Command, std::string> failing[] = {
        {Command::WRITETOFILE, node.file("none.tpl") + " " + node.file("out.txt")},
        {Command::APPENDTOFILE, tpl + " " + missing_dir_output},
        {Command::WRITETOFILE, tpl + " " + missing_dir_output},
    };
    for (const auto& [command, arguments] : failing) {
        // Cleared for each case, so that the mark seen afterwards was set by this command and not
        // by the one before.
        message.hand_over_failed = false;
        run_command(command, arguments);
        EXPECT_TRUE(message.hand_over_failed) << arguments;
    }

    EXPECT_FALSE(node.exists("out.txt"));
    EXPECT_EQ(log_lines(),
              (std::vector<std::string>{
                  logged('!', "File not exist " + node.file("none.tpl")),
                  logged('%', "Appending template " + tpl + " to file " + missing_dir_output),
                  logged('!', "Can't open/create file: No such file or directory"),
                  logged('%', "Writing template " + tpl + " to file " + missing_dir_output),
                  logged('!', "Can't create file: No such file or directory"),
              }));
}

// A template that is there but cannot be read writes nothing: the file
// keeps its old text (or is not made), and a DELETE after it keeps the mail.
TEST_F(FileActionTest, TemplateThatCannotBeReadLeavesTheFileAsItWas) {
    // Writing a file below it turns dir.tpl into a directory, a template path that exists but
    // cannot be read as text.
    node.write("dir.tpl/x", "");
    node.write("locked.tpl", "~FN\r\n");
    open_message(kBody);
    struct Case {
        Command command;
        const char* template_name;
        const char* output;
        bool existed;
        std::string reason;
    } cases[] = {
        {Command::WRITETOFILE, "dir.tpl", "written.txt", true, "a directory"},
        {Command::WRITETOFILE, "locked.tpl", "written.txt", true, "Permission denied"},
        {Command::APPENDTOFILE, "dir.tpl", "appended.txt", true, "a directory"},
        {Command::APPENDTOFILE, "locked.tpl", "new.txt", false, "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.template_name) + " " + c.output);
        node.remove("vorelin.log");
        if (c.existed)
            node.write(c.output, "old text\r\n");
        if (c.reason == "Permission denied") {
            // As a template without read permission opens for anyone but root.
            fs.only_paths_containing("locked.tpl");
            fs.fail_nth(testkit::FsOp::open, 1, EACCES);
        }
        message.hand_over_failed = false;
        const std::string tpl = node.file(c.template_name);
        run_command(c.command, tpl + " " + node.file(c.output));
        fs.only_paths_containing("");
        EXPECT_TRUE(message.hand_over_failed);
        if (c.existed)
            EXPECT_EQ(node.read(c.output), "old text\r\n");
        else
            EXPECT_FALSE(node.exists(c.output));
        // A staging file left beside the output would be taken for a real file by whoever reads
        // that directory.
        EXPECT_FALSE(node.exists(platform::staging_path_beside(node.file(c.output))));
        const auto lines = log_lines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1], logged('!', "Can't open " + tpl + ": " + c.reason));
    }
}

// On a full disk the file keeps its old text whole: WRITETOFILE never
// empties it first, APPENDTOFILE cuts a part-written text off again.
TEST_F(FileActionTest, TemplateFileOnAFullDiskKeepsTheOldText) {
    node.write("note.tpl", "From ~FN: ~HS\r\n");
    open_message(kBody);
    const std::string tpl = node.file("note.tpl");
    const std::pair<Command, const char*> actions[] = {
        {Command::WRITETOFILE, "written.txt"},
        {Command::APPENDTOFILE, "appended.txt"},
    };
    for (const auto& [command, name] : actions) {
        SCOPED_TRACE(name);
        node.write(name, "old text\r\n");
        fs.only_paths_containing(name);
        // The template expands to "From John Doe: Hello World" with its line end, 28 bytes, so 5
        // bytes of room stop the write partway. The old text is stored before the limit is set, or
        // it would not fit itself.
        fs.set_space_left(5);
        message.hand_over_failed = false;
        run_command(command, tpl + " " + node.file(name));
        EXPECT_EQ(node.read(name), "old text\r\n");
        EXPECT_FALSE(node.exists(platform::staging_path_beside(node.file(name))));
        EXPECT_TRUE(message.hand_over_failed);
        EXPECT_EQ(log_lines().back(),
                  logged('!', "Can't write file " + node.file(name) + ": No space left on device"));
        // Lifts the limit again, because the next round first has to store its own old text.
        fs.set_space_left(UINT64_MAX);
    }
}

// The template actions still expand after DELETE; only body macros miss
// the file.
TEST_F(FileActionTest, TemplateFileAfterDeleteUsesTheHeaderInMemory) {
    // ~FN comes from the header, which outlives the closing of the message; ~BT needs the file and
    // expands to nothing, which leaves the two bars side by side. The missing body is logged but
    // does not stop the action.
    node.write("note.tpl", "~FN|~BT|");
    open_message(kBody);
    run_command(Command::DELETE, "");
    run_command(Command::WRITETOFILE, node.file("note.tpl") + " " + node.file("out.txt"));
    EXPECT_EQ(node.read("out.txt"), "John Doe||");
    EXPECT_EQ(log_lines().back(),
              logged('!', "Error processing ~B macros : Message file does not exist"));
}

// On the disk: EXEC starts real programs, which see the real folder.
class ExecTest : public FileActionTestOn<testsupport::NodeDir> {
protected:
    // The brackets make the borders of the arguments visible, blanks inside them included. The
    // exit code 3 shows in each test with this tool that a program which ran counts as executed
    // whatever it returns.
    ExecTest() {
        // Writes each argument on a line of its own, then fails on purpose.
        node.write("tool.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > " +
                                  node.file("args.txt") + "\nexit 3\n");
        chmod(node.file("tool.sh").c_str(), 0755);
    }
    // Makes the node's directory the current one, so that a bare "tool.sh" names a file there. As
    // a member of the derived class it is set up after node and destroyed before it, while the
    // directory it refers to still exists.
    testsupport::ScopedChdir here{node.path()};
};

// Characters a shell would act on must arrive as ordinary text. Only the double quotes do
// something: they hold "two words" together and are dropped. That no file "out" appears proves
// that ">out" was not taken as a redirection.
TEST_F(ExecTest, RunsTheProgramWithoutAShellAndWaitsForIt) {
    open_message(kBody);
    run_command(Command::EXEC, "tool.sh one \"two words\" ;rm $(x) >out `y` *.msg");
    EXPECT_EQ(node.read("args.txt"), "[one]\n[two words]\n[;rm]\n[$(x)]\n[>out]\n[`y`]\n[*.msg]\n");
    EXPECT_FALSE(node.exists("out"));
    EXPECT_EQ(log_lines(),
              std::vector<std::string>{
                  logged('@', "Executed 'tool.sh one \"two words\" ;rm $(x) >out `y` *.msg'")});
    expect_message_untouched();
}

// The line as written, macros expanded: blanks stay as they are, and a
// macro's text is shown as it is, not quoted as an argument.
TEST_F(ExecTest, TheLogShowsTheCommandLineAsWritten) {
    open_message(kBody);
    // Three blanks between arguments separate them like one, while two inside quotes are kept. ~FN
    // is one argument when the line is split and stays one after it becomes "John Doe", though the
    // log shows it without quotes.
    run_command(Command::EXEC, "tool.sh one   \"two  words\"  ~FN");
    EXPECT_EQ(node.read("args.txt"), "[one]\n[two  words]\n[John Doe]\n");
    EXPECT_EQ(log_lines(), std::vector<std::string>{
                               logged('@', "Executed 'tool.sh one   \"two  words\"  John Doe'")});
}

// The message file is read afresh after the program: INBODY, COPY and MOVE
// see the bytes it left, under the header the scripts hold in memory.
TEST_F(ExecTest, LaterReadersSeeTheFileAsTheProgramLeftIt) {
    StoredMessageHeader theirs = header;
    theirs.subject = "Changed by the program";
    // Longer than the old body and with text behind a NUL, so a reader that kept the old size or
    // stopped at the NUL would give a different result.
    const std::string their_body =
        "Rewritten by the program, and longer than before\r" + std::string(1, '\0') + "their tail";
    node.write("theirs.msg", encode_message_header(theirs) + their_body);
    // The redirection empties the existing file and fills it again under the same name, so the new
    // bytes appear in the very file the message was opened from.
    node.write("edit.sh", "#!/bin/sh\ncat " + node.file("theirs.msg") + " > " +
                              node.file(kMessageName) + "\n");
    chmod(node.file("edit.sh").c_str(), 0755);

    open_message(kBody);
    run_command(Command::EXEC, "edit.sh");
    EXPECT_TRUE(test(Command::INBODY, "Rewritten by the program"));
    EXPECT_FALSE(test(Command::INBODY, "Line one"));
    const std::string size = std::to_string(stored_message::kHeaderSize + their_body.size());
    // MSGSIZE holds when the message is smaller than the number given, so its exact size must
    // fail. The next line appends the digit 1 to the text and does not add one: a size of 250
    // would become 2501, well above it.
    EXPECT_FALSE(test(Command::MSGSIZE, size));
    EXPECT_TRUE(test(Command::MSGSIZE, size + "1"));
    EXPECT_EQ(message.file.header().subject, "Hello World") << "the header stays the scripts'";

    // The scripts' header and the program's body: the subject the program wrote is ignored, its
    // text is not.
    const std::string expected = encode_message_header(header) + their_body;
    run_command(Command::COPY, archive());
    EXPECT_EQ(node.read("archive/1.msg"), expected);
    // The header in memory no longer matches the one on the disk, so a link would deliver the
    // program's subject. MOVE must write a copy, which gets number 2 after the COPY before it.
    run_command(Command::MOVE, archive());
    end_batch();
    EXPECT_EQ(node.read("archive/2.msg"), expected) << "copied, not linked";
    EXPECT_FALSE(node.exists(kMessageName));
}

// The log joins program and arguments with a blank even when there are none, hence the blank
// before the closing quote. Error 2 is the system's code for a file that does not exist.
TEST_F(ExecTest, WithoutArgumentsTheLogShowsTheProgramAndABlank) {
    run_command(Command::EXEC, node.file("tool.sh"));
    EXPECT_EQ(node.read("args.txt"), "");
    run_command(Command::EXEC, "missing.sh");
    EXPECT_EQ(log_lines(), (std::vector<std::string>{
                               logged('@', "Executed '" + node.file("tool.sh") + " '"),
                               logged('!', "Error Executing 'missing.sh ' error 2"),
                           }));
}

// A shell named sh is normally found along PATH but is not in the current directory, so the start
// must fail as it does for a missing file.
TEST_F(ExecTest, NeverSearchesThePath) {
    run_command(Command::EXEC, "sh -c true");
    EXPECT_EQ(log_lines(),
              std::vector<std::string>{logged('!', "Error Executing 'sh -c true' error 2")});
}

}  // namespace

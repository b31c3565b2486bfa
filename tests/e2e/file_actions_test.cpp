// The file and process actions inside real vorelinn runs: scripts that file
// messages away, erase them, signal and hand work to other programs, over
// message files in a node directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/message_builder.h"
#include "tests/support/node_dir.h"
#include "tests/support/run_program.h"
#include "tests/support/script_run.h"

namespace {

using Lines = std::vector<std::string>;
using testkit::MessageBuilder;

struct FileActionRun : ::testing::Test {
    testsupport::NodeDir node;

    FileActionRun() {
        node.config.log_mask = 0xFFFF & ~0x0080 & ~0x0002;  // no debug, no reader warnings
        node.scripts.push_back({"test.scr"});
    }

    MessageBuilder message(const std::string& subject) {
        MessageBuilder m;
        m.header.subject = subject;
        m.from(5020, 200).to(5020, 100);
        m.kludge("INTL 2:5020/100 2:5020/200").kludge("MSGID: 2:5020/200 0badcafe");
        m.line("Hello").raw("--- \r");
        return m;
    }

    // Runs vorelinn once over the node with `script`; returns the log and
    // starts the next run with an empty one.
    Lines run(const std::string& script) { return testsupport::run_test_script(node, script); }

    Lines names_in(const std::string& dir) const {
        Lines names;
        for (const auto& e : std::filesystem::directory_iterator(node.path() / dir))
            names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(FileActionRun, CopyThenDeleteFilesEveryMessageAway) {
    std::filesystem::create_directory(node.path() / "archive");
    const std::string first = message("First").bytes();
    const std::string second = message("Second").raw("tail after the body").bytes();
    node.write("netmail/1.msg", first);
    node.write("netmail/2.msg", second);
    // The originals go together once the batch of copies is on the disk.
    EXPECT_EQ(run("TOADR 2:5020/100\nCOPY archive\nDELETE\n"),
              (Lines{
                  "# netmail/1.msg Copied to archive/1.msg",
                  "# netmail/2.msg Copied to archive/2.msg",
                  "# netmail/1.msg Erased",
                  "# netmail/2.msg Erased",
              }));
    EXPECT_TRUE(names_in("netmail").empty());
    EXPECT_EQ(node.read("archive/1.msg"), first);
    EXPECT_EQ(node.read("archive/2.msg"), second);
}

// A message whose copy failed is still there for the next run, which
// completes the job once the directory is back.
TEST_F(FileActionRun, AFailedCopyKeepsTheMessageForTheNextRun) {
    const std::string bytes = message("Keep me").bytes();
    node.write("netmail/1.msg", bytes);
    const std::string script = "COPY archive/\nDELETE\n";
    EXPECT_EQ(run(script), (Lines{
                               "! netmail/1.msg Can't copy message: cannot create a new "
                               "message in archive/: No such file or directory",
                               "! netmail/1.msg Message kept: an earlier hand-over of it failed",
                           }));
    EXPECT_EQ(node.read("netmail/1.msg"), bytes);

    std::filesystem::create_directory(node.path() / "archive");
    EXPECT_EQ(run(script), (Lines{
                               "# netmail/1.msg Copied to archive/1.msg",
                               "# netmail/1.msg Erased",
                           }));
    EXPECT_EQ(node.read("archive/1.msg"), bytes);
    EXPECT_FALSE(node.exists("netmail/1.msg"));
}

// Without a node index every address would count as unlisted: a listing
// test ends the script for the message instead, whatever its prefixes, so
// transit mail is neither bounced nor erased.
// A 0-byte file, a stray text file, a directory and a FIFO matching the
// mask were once bounced and erased, or hung the run with the busy flag
// held. Now they are named in the log and left where they are.
TEST_F(FileActionRun, JunkInTheMessageFolderIsLeftAlone) {
    std::filesystem::create_directory(node.path() / "archive");
    const std::string mail = message("Mail").bytes();
    node.write("netmail/1.msg", "");
    node.write("netmail/2.msg", "a line of text\n");
    ASSERT_EQ(mkfifo(node.file("netmail/3.msg").c_str(), 0644), 0);
    std::filesystem::create_directory(node.path() / "netmail/4.msg");
    std::filesystem::create_symlink("../archive", node.path() / "netmail/5.msg");
    node.write("netmail/6.msg", mail);
    EXPECT_EQ(run("MOVE archive\n"),
              (Lines{
                  "! netmail/1.msg Not a stored message (shorter than the 190-byte message "
                  "header): left alone",
                  "! netmail/2.msg Not a stored message (shorter than the 190-byte message "
                  "header): left alone",
                  "! netmail/3.msg Not a stored message (not a regular file): left alone",
                  "! netmail/4.msg Not a stored message (a directory): left alone",
                  "! netmail/5.msg Not a stored message (a symbolic link): left alone",
                  "# netmail/6.msg Moved to archive/1.msg",
              }));
    EXPECT_EQ(names_in("netmail"), (Lines{"1.msg", "2.msg", "3.msg", "4.msg", "5.msg"}));
    EXPECT_EQ(node.read("netmail/2.msg"), "a line of text\n");
    EXPECT_EQ(node.read("archive/1.msg"), mail);
    EXPECT_FALSE(node.exists("vorelin.bsy"));
}

TEST_F(FileActionRun, AMissingNodeIndexDecidesNoListingTest) {
    const std::string first = message("Transit").bytes();
    const std::string second = message("Local").bytes();
    node.write("netmail/1.msg", first);
    node.write("netmail/2.msg", second);
    node.write("bounce.tpl", "Not listed\n");
    node.write_config_files();
    std::filesystem::remove(node.path() / "vorelin.ndx");
    const std::string script =
        "NOBREAK\n-TOLISTED\n|FROMLISTED\nBOUNCE bounce.tpl\nDELETE\n-FROMLISTED\nDELETE\n";
    node.write("test.scr", script);
    const auto result =
        testsupport::run_program(testsupport::built_program("vorelinn"), {"/Q"}, node.path());
    EXPECT_EQ(result.exit_code, 0);
    const std::string missing =
        "Node index vorelin.ndx is missing: listing can't be tested, script ended";
    EXPECT_EQ(node.log_lines(),
              (Lines{"! netmail/1.msg " + missing, "! netmail/2.msg " + missing}));
    EXPECT_EQ(names_in("netmail"), (Lines{"1.msg", "2.msg"}));
    EXPECT_EQ(node.read("netmail/1.msg"), first);
    EXPECT_EQ(node.read("netmail/2.msg"), second);
}

// A log that cannot be written ends the run before the first action, not
// between placing a copy and removing the original: every cron run would
// otherwise add another copy.
TEST_F(FileActionRun, AnUnusableLogStopsTheRunBeforeAnyMessageIsMoved) {
    std::filesystem::create_directory(node.path() / "archive");
    const std::string bytes = message("Move me").bytes();
    node.write("netmail/1.msg", bytes);
    node.config.log_file = "logs/vorelin.log";
    node.write_config_files();
    node.write("test.scr", "MOVE archive\n");
    const auto result =
        testsupport::run_program(testsupport::built_program("vorelinn"), {"/Q"}, node.path());
    EXPECT_EQ(result.exit_code, 7);
    EXPECT_NE(result.console.find("Fatal : Can't Open/Create Log File logs/vorelin.log"),
              std::string::npos);
    EXPECT_TRUE(names_in("archive").empty());
    EXPECT_EQ(node.read("netmail/1.msg"), bytes);
    EXPECT_FALSE(node.exists("vorelin.bsy"));
}

TEST_F(FileActionRun, MoveCarriesTheHeaderEditsAndEndsTheScriptsByMode) {
    std::filesystem::create_directory(node.path() / "archive");
    node.scripts.push_back({"second.scr"});
    node.write("second.scr", "OUTLOG second script\n");
    MessageBuilder m = message("Report");
    node.write("netmail/1.msg", m.bytes());
    const std::string script = "SETPVT\nMOVE archive\nCOPY archive\n";

    // The move is logged once the original is gone, with the batch.
    node.config.removed_message_mode = 0;
    EXPECT_EQ(run(script), (Lines{
                               "# netmail/1.msg Seting PVT Flag",
                               "! netmail/1.msg Message file does not exist",
                               "- netmail/1.msg second script",
                               "# netmail/1.msg Moved to archive/1.msg",
                           }));
    m.attributes(0x0001);
    EXPECT_EQ(node.read("archive/1.msg"), m.bytes());
    EXPECT_TRUE(names_in("netmail").empty());

    std::filesystem::rename(node.path() / "archive/1.msg", node.path() / "netmail/1.msg");
    node.config.removed_message_mode = 2;
    EXPECT_EQ(run(script), (Lines{
                               "# netmail/1.msg Seting PVT Flag",
                               "# netmail/1.msg Moved to archive/1.msg",
                           }));
}

// The scan works on the names it found when it started: a copy placed in
// the scanned directory waits for the next run.
TEST_F(FileActionRun, ACopyIntoTheScannedDirectoryIsNotScannedAgain) {
    node.write("netmail/1.msg", message("Once").bytes());
    EXPECT_EQ(run("COPY netmail\n"), (Lines{"# netmail/1.msg Copied to netmail/2.msg"}));
    EXPECT_EQ(names_in("netmail"), (Lines{"1.msg", "2.msg"}));
}

TEST_F(FileActionRun, DeleteAttachAfterDeleteRemovesTheSentFiles) {
    node.write("outfiles/b.zip", "b");
    node.write("outfiles/c.zip", "c");
    MessageBuilder m = message("outfiles/a.zip outfiles/b.zip");
    node.write("netmail/1.msg", m.attributes(0x0010 | 0x0100).bytes());  // Local
    EXPECT_EQ(run("ATT\nDELETE\nDELETEATTACH\n"),
              (Lines{
                  "! netmail/1.msg Can't erase outfiles/a.zip: No such file or directory",
                  "# netmail/1.msg Erased outfiles/b.zip",
                  "# netmail/1.msg Erased",
              }));
    EXPECT_EQ(names_in("outfiles"), (Lines{"c.zip"}));
}

// A run killed between writing a temporary and naming it leaves the
// temporary behind; the next run that writes into that folder removes it,
// and leaves a running process's temporary and every other name alone.
TEST_F(FileActionRun, TemporariesOfAStoppedRunGoWhenTheFolderIsWrittenTo) {
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    const std::string stale = "vorelin-" + std::to_string(child) + "-3.tmp";
    const std::string running = "vorelin-" + std::to_string(getppid()) + "-0.tmp";
    for (const std::string& name : {stale, running, std::string("vorelin.tmp")})
        node.write("archive/" + name, "left");
    node.config.log_mask = 0xFFFF & ~0x0080;  // warnings too
    node.index.push_back(IndexRecord{2, 5020, 200, 0});
    node.write("netmail/1.msg", message("Mail").bytes());
    EXPECT_EQ(run("MOVE archive\n"),
              (Lines{
                  "^ netmail/1.msg Removed archive/" + stale + ", left by a stopped run",
                  "# netmail/1.msg Moved to archive/1.msg",
              }));
    EXPECT_EQ(names_in("archive"), (Lines{"1.msg", running, "vorelin.tmp"}));
}

// A received file-attach names files of AttachDir only: whatever its
// subject says, the node index and every other file outside stay.
TEST_F(FileActionRun, DeleteAttachOfAReceivedMessageStaysInAttachDir) {
    node.config.attach_dir = "files";
    node.write("files/a.zip", "a");
    std::filesystem::create_directories(node.path() / "files/sub");
    std::filesystem::create_symlink("../vorelin.ndx", node.path() / "files/index.lnk");
    MessageBuilder m = message("vorelin.ndx ../vorelin.ndx index.lnk sub/../../vorelin.ndx a.zip");
    node.write("netmail/1.msg", m.attributes(0x0010).bytes());
    EXPECT_EQ(run("DELETEATTACH\n"),
              (Lines{
                  "! netmail/1.msg Can't erase vorelin.ndx: not found in AttachDir",
                  "! netmail/1.msg Can't erase ../vorelin.ndx: outside AttachDir",
                  "! netmail/1.msg Can't erase index.lnk: outside AttachDir",
                  "! netmail/1.msg Can't erase sub/../../vorelin.ndx: outside AttachDir",
                  "# netmail/1.msg Erased a.zip",
              }));
    EXPECT_TRUE(node.exists("vorelin.ndx"));
    EXPECT_EQ(names_in("files"), (Lines{"index.lnk", "sub"}));
    EXPECT_TRUE(node.exists("netmail/1.msg"));
}

TEST_F(FileActionRun, SignalsFilesAndProgramsWithMessageDataInTheirArguments) {
    // Writes its arguments one to a line; fails on purpose.
    node.write("tools/record.sh",
               "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> args.txt\nexit 1\n");
    chmod(node.file("tools/record.sh").c_str(), 0755);
    node.write("mailer.now", "stale");
    node.write("report.tpl", "~FN wrote \"~HS\"\r\n");
    MessageBuilder m = message("a; rm -rf * $(reboot)");
    m.header.from_name = "Eve \"quoted\"";
    node.write("netmail/1.msg", m.bytes());
    EXPECT_EQ(run("SEMAPHORE mailer.now\n"
                  "WRITETOFILE report.tpl report.txt\n"
                  "APPENDTOFILE report.tpl report.txt\n"
                  "EXEC tools/record.sh ~HS\n"
                  "EXEC tools/none.sh\n"),
              (Lines{
                  "& netmail/1.msg Creating Semaphore mailer.now",
                  "% netmail/1.msg Writing template report.tpl to file report.txt",
                  "% netmail/1.msg Appending template report.tpl to file report.txt",
                  "@ netmail/1.msg Executed 'tools/record.sh a; rm -rf * $(reboot)'",
                  "! netmail/1.msg Error Executing 'tools/none.sh ' error 2",
              }));
    EXPECT_EQ(node.read("mailer.now"), "");
    const std::string line = "Eve \"quoted\" wrote \"a; rm -rf * $(reboot)\"\r\n";
    EXPECT_EQ(node.read("report.txt"), line + line);
    // The subject is the one argument its macro stands in.
    EXPECT_EQ(node.read("args.txt"), "a; rm -rf * $(reboot)\n");
    EXPECT_TRUE(node.exists("netmail/1.msg"));
}

// A name that macros make up whole lies in the node folder: the message
// may not make it one of the tracker's own files, "." or nothing. The
// configuration is neither appended to nor mailed out nor erased, and no
// message goes into the node folder itself.
TEST_F(FileActionRun, MessageTextNeverNamesTheTrackersOwnFiles) {
    node.write("templates/every.tpl", "Seen ~HS\n");
    node.write("fwd.tpl", "Forwarded\n");
    node.write_config_files();
    const std::string config = node.read("vorelin.cfg");
    node.write("netmail/1.msg", message("vorelin.cfg").attributes(0x0100).bytes());  // Local
    node.write("netmail/2.msg", message(".").bytes());
    const Lines log =
        run("APPENDTOFILE templates/every.tpl ~HS\nFORWARD 2:5020/100.1 ~HS Demo\n"
            "MOVE ~HS\nDELETEATTACH\nDELETE\n");
    const std::string own = ": message text may not name the tracker's own file in ~HS";
    const std::string here = ": message text may not name the current folder in ~HS";
    EXPECT_EQ(log, (Lines{
                       "! netmail/1.msg Refused path vorelin.cfg" + own,
                       "! netmail/1.msg Refused path vorelin.cfg" + own,
                       "! netmail/1.msg Refused path vorelin.cfg" + own,
                       "! netmail/1.msg Can't erase vorelin.cfg: it is one of the tracker's own "
                       "files",
                       "! netmail/1.msg Message kept: an earlier hand-over of it failed",
                       "! netmail/2.msg Refused path ." + here,
                       "! netmail/2.msg Refused path ." + here,
                       "! netmail/2.msg Refused path ." + here,
                       "! netmail/2.msg Can't erase .: no AttachDir to look in",
                       "! netmail/2.msg Message kept: an earlier hand-over of it failed",
                   }));
    EXPECT_EQ(node.read("vorelin.cfg"), config);
    EXPECT_EQ(names_in("netmail"), (Lines{"1.msg", "2.msg"}));
    EXPECT_FALSE(node.exists("1.msg"));
}

// A script that loops over actions that make mail makes at most 100 of
// them for each message; then the script ends and the message stays.
TEST_F(FileActionRun, ALoopOfActionsMakesAtMostAHundredForEachMessage) {
    node.write("t.tpl", "Hello\r");
    node.write("netmail/1.msg", message("One").bytes());
    node.write("netmail/2.msg", message("Two").bytes());
    const Lines log =
        run("TOADR 2:5020/100\n:again\n"
            "MAKEMSG \"Robot\" 2:5020/100 \"Loop\" 2:5020/1 \"s\" t.tpl\n"
            "GOTO again\n");
    const std::string stopped =
        " Too many messages, packets, postings and programs (100) for this message; MAKEMSG "
        "not done, script test.scr ends";
    EXPECT_EQ(std::count(log.begin(), log.end(), "! netmail/1.msg" + stopped), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "! netmail/2.msg" + stopped), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "# netmail/1.msg Created Message"), 100);
    EXPECT_EQ(std::count(log.begin(), log.end(), "# netmail/2.msg Created Message"), 100);
    EXPECT_EQ(names_in("netmail").size(), 202u);
}

}  // namespace

namespace {

// A tosser that exports the area appends its SEEN-BY and PATH lines to the
// text as it stands: the origin line must end first.
TEST_F(FileActionRun, AJamPostingEndsWithALineEndAfterItsOrigin) {
    node.write("netmail/1.msg", message("Report").bytes());
    node.write("post.tpl", "Weekly report\n");
    std::filesystem::create_directories(node.path() / "echo");
    EXPECT_EQ(testsupport::run_test_script(
                  node, "WRITETOJAMECHO echo/area \"Robot\" 2:5020/100 \"All\" post.tpl \"R\"\n"),
              Lines{"% netmail/1.msg Posted message to JAM"});
    EXPECT_EQ(node.read("echo/area.jdt"),
              "Weekly report\r"
              "\r--- Vorelin 3.10.Beta1/Win32 netmail tracker for FidoNet-technology networks"
              "\r * Origin: Vorelin 3.10.Beta1/Win32 netmail tracker for FidoNet-technology "
              "networks (2:5020/100)\r");
}

}  // namespace

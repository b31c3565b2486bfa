// Whole scripts over messages whose names and subject were written by an
// attacker: what a sender writes fills a field and never shapes a command.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tracker/script/handler_test_fixture.h"
#include "tracker/script/run_script.h"
#include "tracker/script/script_test_handlers.h"

namespace {

// On the disk: programs are started and symbolic links planted.
class MessageTextTest : public DiskHandlerTest {
protected:
    // What the script commands keep for the run.
    ScriptMemory script_memory;

    // The script runs two floors down in the node, so that a name that
    // climbs out of its folder still lands inside the test's directory.
    MessageTextTest() {
        handlers = script_test_handlers(compose, delivery, script_memory);
        tracker.config.record.log_mask = 0xFFFF & ~0x0080;  // no debug lines
        tracker.mask_directory = node.file("netmail") + "/";
        message.analysis.from_address = NetAddress{2, 5020, 7, 0};
        message.analysis.origin_text = "2:5020/7";
        node.write("deep/site/templates/ack.tpl", "ACK ~HS\n");
        node.write("deep/site/t.tpl", "seen ~FN\n");
        node.write("deep/secret.txt", "password=SECRET\n");
        std::filesystem::create_directories(node.path() / "deep/site/out");
        std::filesystem::create_directories(node.path() / "deep/site/flags");
        std::filesystem::create_directories(node.path() / "deep/site/archive");
        std::filesystem::create_directories(node.path() / "deep/escaped");
        here.emplace(node.path() / "deep/site");
    }

    void run(const std::string& script) {
        node.write("deep/site/test.scr", script);
        run_script(tracker, script_memory, message,
                   script_test_handlers(compose, delivery, script_memory), "test.scr");
    }

    bool escaped() const { return !std::filesystem::is_empty(node.path() / "deep/escaped"); }

    // Optional because deep/site does not exist yet when the members are constructed; the
    // constructor body fills it in.
    std::optional<testsupport::ScopedChdir> here;
};

TEST_F(MessageTextTest, AQuoteInTheSubjectStaysInTheSubject) {
    // Were the macro expanded before the line is split, the first quote would close "Re: ~HS" and
    // ../secret.txt would become the next argument, the template.
    header.subject = "x\" ../secret.txt \"";
    open_message();
    run("MAKEMSG \"Robot\" 2:5020/100 \"~FN\" ~FA \"Re: ~HS\" templates/ack.tpl\n");
    const std::string reply = node.read("netmail/2.msg");
    EXPECT_NE(reply.find("Re: x\" ../secret.txt \""), std::string::npos);
    // The ACK text comes from templates/ack.tpl, which shows that the template argument kept its
    // place after the subject.
    EXPECT_NE(reply.find("ACK x\" ../secret.txt \""), std::string::npos);
    EXPECT_EQ(reply.find("SECRET"), std::string::npos);
}

TEST_F(MessageTextTest, EachMacroIsOneProgramArgument) {
    node.write("deep/site/tool.sh",
               "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > " +
                   node.file("args.txt") + "\n");
    chmod(node.file("deep/site/tool.sh").c_str(), 0755);
    header.subject = "hi\" --config=/x/evil.conf \"y";
    header.from_name = "a --rm -rf";
    open_message();
    run("EXEC ./tool.sh \"~HS\" ~FN\n");
    EXPECT_EQ(node.read("args.txt"), "[hi\" --config=/x/evil.conf \"y]\n[a --rm -rf]\n");
    // The log shows the line as written with the macros' texts in it; the
    // program got the two arguments above all the same.
    EXPECT_EQ(log_lines().back(),
              logged('@', "Executed './tool.sh \"hi\" --config=/x/evil.conf \"y\" a --rm -rf'"));
}

// A refused path does nothing, says why, and keeps the message through a
// later DELETE, as any hand-over that was not written does.
TEST_F(MessageTextTest, AMacroThatNamesADirectoryIsRefusedInAPath) {
    struct Case {
        const char* from_name;
        const char* subject;
        const char* script;
        const char* raw;      // the field as the script wrote it
        const char* refused;  // and as its macros made it
    } cases[] = {
        {"../../escaped/pwn", "hi", "WRITETOFILE t.tpl out/~FN.txt\nDELETE\n", "out/~FN.txt",
         "out/../../escaped/pwn.txt"},
        {"Joe", "../../escaped/pwn", "SEMAPHORE flags/~HS\nDELETE\n", "flags/~HS",
         "flags/../../escaped/pwn"},
        {"Joe", "..\\..\\escaped", "APPENDTOFILE t.tpl out/~HS\nDELETE\n", "out/~HS",
         "out/..\\..\\escaped"},
        {"Joe", "../t.tpl", "WRITETOFILE out/~HS out/x\nDELETE\n", "out/~HS", "out/../t.tpl"},
        {"..", "x", "MOVE archive/~FN/../escaped\nDELETE\n", "archive/~FN/../escaped",
         "archive/../../escaped"},
        {"Joe", "../../escaped", "COPY archive/~HS\nDELETE\n", "archive/~HS",
         "archive/../../escaped"},
        {"Joe", "../escaped", "BOUNCE ~HS/ack.tpl\nDELETE\n", "~HS/ack.tpl", "../escaped/ack.tpl"},
        {"Joe", "../x", "FORWARD 2:5020/1 templates/~HS\nDELETE\n", "templates/~HS",
         "templates/../x"},
        {"Joe", "../secret.txt", "MAKEMSG \"a\" 2:5020/1 \"b\" 2:5020/2 \"s\" ~HS\nDELETE\n", "~HS",
         "../secret.txt"},
        {"Joe", "../x", "WRITETOJAMECHO jam/~HS \"a\" 2:5020/1 \"b\" t.tpl \"s\"\nDELETE\n",
         "jam/~HS", "jam/../x"},
        {"Joe", "../secret.txt",
         "MAKEPKT \"a\" 2:5020/1 \"b\" 2:5020/2 \"s\" AREA ~HS 2:5020/3\nDELETE\n", "~HS",
         "../secret.txt"},
        {"Joe", "../../bin/sh", "EXEC ~HS -c x\nDELETE\n", "~HS", "../../bin/sh"},
    };
    // In each case the macro brings the separator or the dots into a path field. In the first, ~FN
    // turns out/~FN.txt into out/../../escaped/pwn.txt, which from deep/site is
    // deep/escaped/pwn.txt.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        header.from_name = c.from_name;
        header.subject = c.subject;
        open_message();
        // The message state is shared by all the cases. A flag left set by the case before would
        // keep the message through DELETE and hide a refusal that failed to set it.
        message.hand_over_failed = false;
        run(c.script);
        EXPECT_FALSE(escaped());
        EXPECT_TRUE(node.exists(kMessageName)) << "kept through DELETE";
        // Covers MOVE and COPY, whose fixed part names archive: a refused path must not fall back
        // to the directory in front of the macro.
        EXPECT_TRUE(std::filesystem::is_empty(node.path() / "deep/site/archive"));
        EXPECT_FALSE(node.exists("netmail/2.msg"));
        // The refusal has to be the first line, as the DELETE that follows may log lines of its
        // own.
        EXPECT_EQ(log_lines().front(),
                  logged('!', std::string("Refused path ") + c.refused +
                                  ": message text may not name a directory in " + c.raw));
        // Each case starts with an empty log, or front() would still return the first case's
        // refusal.
        std::filesystem::remove(node.file(node.config.log_file));
    }
}

// Where macros make up a whole name (the script writes no folder), the name
// lies in the node folder: it may not be empty, "." or one of the tracker's
// own files, whatever the message says; the action is not done and the
// message stays through DELETE.
TEST_F(MessageTextTest, AMacroThatMakesUpAWholeNameNeverNamesTheTrackersOwnFiles) {
    const std::string own[] = {"vorelin.cfg", "vorelin.ndx", "vorelin.bsy",
                               "fwd.tpl",     "other.scr",   "bounce.tpl"};
    for (const std::string& name : own)
        node.write("deep/site/" + name, "own " + name);
    node.write("deep/site/other.scr", "BOUNCE bounce.tpl\n");
    tracker.config.scripts = {{"test.scr"}, {"other.scr"}};
    std::filesystem::create_symlink("vorelin.cfg", node.path() / "deep/site/cfg-link");
    struct Case {
        const char* subject;
        const char* script;
        const char* reason;
    } cases[] = {
        {"vorelin.cfg", "APPENDTOFILE t.tpl ~HS\nDELETE\n", "name the tracker's own file"},
        {"vorelin.cfg", "FORWARD 2:5020/100.1 ~HS Demo\nDELETE\n", "name the tracker's own file"},
        {"vorelin.bsy", "SEMAPHORE ~HS\nDELETE\n", "name the tracker's own file"},
        {"vorelin.ndx", "WRITETOFILE t.tpl ~HS\nDELETE\n", "name the tracker's own file"},
        {"vorelin.tmp", "WRITETOFILE t.tpl ~HS\nDELETE\n", "name the tracker's own file"},
        {"test.scr", "APPENDTOFILE t.tpl ~HS\nDELETE\n", "name the tracker's own file"},
        {"bounce.tpl", "WRITETOFILE t.tpl ~HS\nDELETE\n", "name the tracker's own file"},
        {"fwd", "WRITETOFILE t.tpl ~HS.tpl\nDELETE\n", "name the tracker's own file"},
        {"cfg-link", "WRITETOFILE t.tpl ~HS\nDELETE\n", "name the tracker's own file"},
        {"vorelin.cfg", "MAKEMSG \"a\" 2:5020/1 \"b\" 2:5020/2 \"s\" ~HS\nDELETE\n",
         "name the tracker's own file"},
        {".", "MOVE ~HS\nDELETE\n", "name the current folder"},
        {"", "MOVE ~HS\nDELETE\n", "make an empty name"},
        {"", "COPY ~HS\nDELETE\n", "make an empty name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script + std::string(" with the subject ") + c.subject);
        header.subject = c.subject;
        open_message();
        message.hand_over_failed = false;
        run(c.script);
        std::string made = c.subject;
        const std::string script = c.script;
        const std::string raw = script.find("~HS.tpl") != std::string::npos ? "~HS.tpl" : "~HS";
        if (raw == "~HS.tpl")
            made += ".tpl";
        EXPECT_EQ(log_lines().front(),
                  logged('!', "Refused path " + made + ": message text may not " + c.reason +
                                  " in " + raw));
        EXPECT_TRUE(node.exists(kMessageName)) << "kept through DELETE";
        EXPECT_FALSE(node.exists("netmail/2.msg"));
        EXPECT_FALSE(node.exists("deep/site/vorelin.tmp"));
        EXPECT_TRUE(std::filesystem::is_empty(node.path() / "deep/site/archive"));
        for (const std::string& name : own) {
            if (name != "other.scr") {
                EXPECT_EQ(node.read("deep/site/" + name), "own " + name);
            }
        }
        EXPECT_EQ(node.read("deep/site/test.scr"), c.script);
        std::filesystem::remove(node.file(node.config.log_file));
    }
    // A folder the script writes itself may hold any name; so may a name
    // of a file that is none of the tracker's.
    header.subject = "vorelin.cfg";
    open_message();
    run("WRITETOFILE t.tpl out/~HS\nWRITETOFILE t.tpl report-~HS\n");
    EXPECT_EQ(node.read("deep/site/out/vorelin.cfg"), "seen John Doe\n");
    EXPECT_EQ(node.read("deep/site/report-vorelin.cfg"), "seen John Doe\n");
}

// DELETEATTACH erases no file of the tracker's own, even for the sysop's
// own message, which names its files as written.
TEST_F(MessageTextTest, DeleteAttachNeverErasesTheTrackersOwnFiles) {
    for (const char* name : {"vorelin.cfg", "vorelin.ndx", "sent.txt"})
        node.write(std::string("deep/site/") + name, "x");
    std::filesystem::create_directories(node.path() / "deep/site/sub");
    tracker.config.scripts = {{"test.scr"}};
    header.attributes |= stored_message::kLocal;
    header.subject = "vorelin.cfg ./vorelin.ndx sub/../vorelin.ndx test.scr sent.txt";
    open_message();
    run("DELETEATTACH\n");
    EXPECT_TRUE(node.exists("deep/site/vorelin.cfg"));
    EXPECT_TRUE(node.exists("deep/site/vorelin.ndx"));
    EXPECT_TRUE(node.exists("deep/site/test.scr"));
    EXPECT_FALSE(node.exists("deep/site/sent.txt"));
    const std::string own = ": it is one of the tracker's own files";
    EXPECT_EQ(log_lines(), (std::vector<std::string>{
                               logged('!', "Can't erase vorelin.cfg" + own),
                               logged('!', "Can't erase ./vorelin.ndx" + own),
                               logged('!', "Can't erase sub/../vorelin.ndx" + own),
                               logged('!', "Can't erase test.scr" + own),
                               logged('#', "Erased sent.txt"),
                           }));
}

TEST_F(MessageTextTest, AnExistfileWithARefusedNameEndsTheScript) {
    header.subject = "../secret.txt";
    open_message();
    // The file exists, so the negated test would give false. NOBREAK keeps a false result from
    // ending the script, which leaves the refusal as the only reason for OUTLOG not to run.
    run("NOBREAK\n-EXISTFILE ~HS\nOUTLOG went on\n");
    const std::vector<std::string> lines = log_lines();
    // An assertion that stops the test, because the next line indexes the first element.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 18), logged('!', "Refused").substr(0, 18));
}

TEST_F(MessageTextTest, AMacroNeverBecomesTheKeywordOrAPrefix) {
    // The subjects stand for a keyword, a prefix with a keyword, and a keyword with its argument.
    // The log names '~HS' itself, so the keyword was taken before any expansion, and the missing
    // "after" shows that the script ended there.
    for (const char* subject : {"DELETE", "-DELETE", "OUTLOG x"}) {
        header.subject = subject;
        open_message();
        run("~HS\nOUTLOG after\n");
        EXPECT_TRUE(node.exists(kMessageName)) << subject;
        EXPECT_EQ(log_lines(),
                  std::vector<std::string>{logged('!', "Unknown command '~HS' in script test.scr")})
            << subject;
        std::filesystem::remove(node.file(node.config.log_file));
    }
}

TEST_F(MessageTextTest, ALineBreakInTheSubjectForgesNoLogLine) {
    // What follows the line break has the shape of a complete log entry, with level mark, time and
    // program tag.
    header.subject = "hi\r\n! 05 Mar 09:07:03 VRLN forged";
    open_message();
    run("OUTLOG ~HS\n");
    // The break comes out as the four visible characters \r\n, so the log still holds one entry.
    EXPECT_EQ(log_lines(),
              std::vector<std::string>{logged('-', "hi\\r\\n! 05 Mar 09:07:03 VRLN forged")});
}

// Words, numbers and names keep working as they did.
TEST_F(MessageTextTest, MacrosForWordsAndNamesStillWork) {
    header.subject = "report";
    header.from_name = "Joe";
    open_message();
    // Two macros and fixed text share one field here: ~FN-~HS.txt gives Joe-report.txt, with no
    // separator to refuse.
    run("WRITETOFILE t.tpl out/~FN-~HS.txt\nSEMAPHORE flags/~HS.flg\nOUTLOG ~FN wrote ~HS\n");
    EXPECT_EQ(node.read("deep/site/out/Joe-report.txt"), "seen Joe\n");
    EXPECT_TRUE(node.exists("deep/site/flags/report.flg"));
    EXPECT_EQ(log_lines().back(), logged('-', "Joe wrote report"));
}

}  // namespace

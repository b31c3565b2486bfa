// Symbolic links planted where the tracker writes or reads mail: a message,
// a folder's lastread, a JAM base, a packet, a flow or request file, the
// posting's vorelin.tmp, the log. Each is refused and named in the log (the
// log itself on standard error); the file behind the link keeps its bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/packet.h"
#include "testing/message_builder.h"
#include "tests/support/node_dir.h"
#include "tests/support/run_program.h"
#include "tests/support/script_run.h"

namespace {

using Lines = std::vector<std::string>;
using testkit::MessageBuilder;

// Runs the built tracker on a node in which one path it uses is a symbolic link, then compares the
// log, the mail and the file behind the link with what is expected. The fixture lays out the node
// and the victim file, mail() builds the message the scripts act on, and plant() makes the link.
// Order matters: the link's folder must exist before plant(), and the link must stand before the
// program starts. Rounds of a loop share one node, so each round takes its link away again.
struct PlantedLinkRun : ::testing::Test {
    testsupport::NodeDir node;
    // Long enough to pass for a stored message, so that only the link
    // itself can be what stops a write into it.
    const std::string victim = "VICTIM " + std::string(400, 'v');

    // The mask comes to 0xFF7D. The expected logs are compared line by line, so letting another
    // class of log lines through would break the cases below.
    PlantedLinkRun() {
        node.config.log_mask = 0xFFFF & ~0x0080 & ~0x0002;  // no debug, no reader warnings
        node.scripts.push_back({"test.scr"});
        node.write("victim.cfg", victim);
        node.write("post.tpl", "Posted\r");
        std::filesystem::create_directories(node.path() / "archive");
        std::filesystem::create_directories(node.path() / "echo");
    }

    // The destination decides the outbound names in the cases: zone 1 gives outbound.001, and net
    // 234 and node 56 in hex give 00ea and 0038, hence 00ea0038. The subject matters too, since
    // ATTACH takes it for a file name and the log then quotes "Netmail".
    static std::string mail() {
        MessageBuilder m;
        m.header.subject = "Netmail";
        m.from(5020, 200).to(234, 56);
        m.kludge("INTL 1:234/56 2:5020/200").kludge("MSGID: 2:5020/200 0badcafe");
        m.line("Hello");
        return m.bytes();
    }

    // A relative target is resolved from the folder of the link, not from the node's root. That is
    // why links in subfolders point at ../victim.cfg while vorelin.tmp and vorelin.log point at
    // victim.cfg. It throws if the path is already taken.
    void plant(const std::string& where, const std::string& target) {
        std::filesystem::create_symlink(target, node.path() / where);
    }
};

// Every case ends with DELETE: a refused hand-over keeps the message.
TEST_F(PlantedLinkRun, NothingIsWrittenThroughALink) {
    const struct Case {
        const char* name;
        const char* link;
        const char* target;
        // Decides what a refused lastread means for MOVE archive: with 1 the move fails and the
        // message is kept, with 0 the link is still reported but the message goes to
        // archive/1.msg.
        uint8_t use_lastread;
        const char* script;
        Lines log;
        // Whether netmail/3.msg is still there after the run. It is false where the link did not
        // stop the work on that message: it was erased by DELETE or had been moved.
        bool message_kept;
    } cases[] = {
        {"message",
         "netmail/2.msg",
         "../victim.cfg",
         0,
         "SETSUBJ pwned\n",
         {"! netmail/2.msg Not a stored message (a symbolic link): left alone",
          "# netmail/3.msg Seting Subject : pwned", "# netmail/3.msg Erased"},
         false},
        {"lastread kept",
         "archive/lastread",
         "../victim.cfg",
         1,
         "MOVE archive\n",
         {"! netmail/3.msg Can't use archive/lastread: a symbolic link",
          "! netmail/3.msg Can't move message",
          "! netmail/3.msg Message kept: an earlier hand-over of it failed"},
         true},
        {"lastread not kept",
         "archive/lastread",
         "../victim.cfg",
         0,
         "MOVE archive\n",
         {"! netmail/3.msg Can't use archive/lastread: a symbolic link",
          "! netmail/3.msg Message file does not exist", "# netmail/3.msg Moved to archive/1.msg"},
         false},
        {"JAM header",
         "echo/test.jhr",
         "../victim.cfg",
         0,
         "WRITETOJAMECHO echo/test \"Robot\" 2:5020/100 \"All\" post.tpl \"Hi\"\n",
         {"! netmail/3.msg Can't Open JAM Base echo/test.jhr: a symbolic link",
          "! netmail/3.msg Message kept: an earlier hand-over of it failed"},
         true},
        {"JAM text",
         "echo/test.jdt",
         "../victim.cfg",
         0,
         "WRITETOJAMECHO echo/test \"Robot\" 2:5020/100 \"All\" post.tpl \"Hi\"\n",
         {"! netmail/3.msg Can't Open JAM Base echo/test.jdt: a symbolic link",
          "! netmail/3.msg Message kept: an earlier hand-over of it failed"},
         true},
        {"packet",
         "outbound.001/00ea0038.out",
         "../victim.cfg",
         0,
         "PACK\n",
         {"! netmail/3.msg Can't write outbound.001/00ea0038.out: a symbolic link",
          "! netmail/3.msg Message kept: an earlier hand-over of it failed"},
         true},
        {"flow file of a packet",
         "outbound.001/00ea0038.flo",
         "../victim.cfg",
         0,
         "PACKPKT\n",
         {"! netmail/3.msg Can't create outbound.001/00ea0038.flo: a symbolic link",
          "! netmail/3.msg Message kept: an earlier hand-over of it failed"},
         true},
        {"flow file of an attach",
         "outbound.001/00ea0038.flo",
         "../victim.cfg",
         0,
         "ATTACH\n",
         {"! netmail/3.msg Refused file name from the subject: Netmail (no AttachDir to look in)",
          "! netmail/3.msg Can't create outbound.001/00ea0038.flo: a symbolic link",
          "! netmail/3.msg Message kept: an earlier hand-over of it failed"},
         true},
        {"request file",
         "outbound.001/00ea0038.req",
         "../victim.cfg",
         0,
         "FREQ\n",
         {"! netmail/3.msg Can't create outbound.001/00ea0038.req: a symbolic link",
          "! netmail/3.msg Message kept: an earlier hand-over of it failed"},
         true},
        {"posting's temporary",
         "vorelin.tmp",
         "victim.cfg",
         0,
         "WRITETOJAMECHO echo/test \"Robot\" 2:5020/100 \"All\" post.tpl \"Hi\"\n",
         {"! netmail/3.msg Can't create vorelin.tmp: a symbolic link",
          "! netmail/3.msg Message kept: an earlier hand-over of it failed"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture does not make this folder, and the packet, flow and request links need it.
        // Repeating the call is harmless, as an existing folder is no error.
        std::filesystem::create_directories(node.path() / "outbound.001");
        plant(c.link, c.target);
        node.config.use_lastread = c.use_lastread;
        // Written anew each round, because an earlier case may have erased or moved it, and each
        // script should start from the same message.
        node.write("netmail/3.msg", mail());
        const Lines log = testsupport::run_test_script(node, std::string(c.script) + "DELETE\n");
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(node.read("victim.cfg"), victim);
        EXPECT_EQ(node.exists("netmail/3.msg"), c.message_kept);
        // Removes the link itself and not the file it points at, so the victim survives for the
        // next case. Two cases use the same .flo path, and the second could not be planted over a
        // leftover link.
        std::filesystem::remove(node.path() / c.link);
        // A successful MOVE leaves 1.msg here. With it still in place, a later move could not be
        // expected to get the number 1 again.
        std::filesystem::remove_all(node.path() / "archive");
        std::filesystem::create_directories(node.path() / "archive");
    }
}

// The log as a link ends the run before any mail is touched, with a clear
// text on standard error; the file it points at keeps its bytes.
TEST_F(PlantedLinkRun, ALinkedLogEndsTheRun) {
    // One target exists and the other does not. The second covers a dangling link, where an
    // ordinary open for creation would make a new file at the target.
    for (const char* target : {"victim.cfg", "nowhere"}) {
        SCOPED_TRACE(target);
        plant("vorelin.log", target);
        node.write("netmail/3.msg", mail());
        node.write_config_files();
        // DELETE would erase the message if the run got as far as the scripts, so finding 3.msg
        // afterwards shows that it ended earlier.
        node.write("test.scr", "DELETE\n");
        const auto result =
            testsupport::run_program(testsupport::built_program("vorelinn"), {"/Q"}, node.path());
        EXPECT_EQ(result.exit_code, 7) << result.console;
        EXPECT_NE(result.console.find(
                      "Fatal : Can't Open/Create Log File vorelin.log: a symbolic link\n"),
                  std::string::npos)
            << result.console;
        EXPECT_TRUE(node.exists("netmail/3.msg"));
        EXPECT_FALSE(node.exists("vorelin.bsy"));
        // Tells something in the second round, where the link points at this name: the refusal
        // must come before a file is created behind it.
        EXPECT_FALSE(node.exists("nowhere"));
        EXPECT_EQ(node.read("victim.cfg"), victim);
        std::filesystem::remove(node.path() / "vorelin.log");
    }
}

// /U never takes a link in the inbound for a packet of its own.
TEST_F(PlantedLinkRun, UnpackingLeavesALinkedPacketAlone) {
    std::filesystem::create_directories(node.path() / "inbound");
    // The link carries a .pkt name, so /U picks it up as a packet and logs it before it finds out
    // what it is.
    plant("inbound/a.pkt", "../victim.cfg");
    node.write_config_files();
    // Would add a "seen" line for a message the scripts came across. The exact log below therefore
    // also shows that nothing was unpacked into netmail.
    node.write("test.scr", "OUTLOG seen\n");
    const auto result = testsupport::run_program(testsupport::built_program("vorelinn"),
                                                 {"/Q", "/U", "inbound", "netmail"}, node.path());
    // One refused packet does not fail the run: it is logged and the program still ends with 0.
    EXPECT_EQ(result.exit_code, 0) << result.console;
    EXPECT_EQ(node.log_lines(), (Lines{
                                    "#  Unpacking inbound/a.pkt",
                                    "!  Can't open inbound/a.pkt: a symbolic link, left alone",
                                }));
    // The link must not be cleared away either, as a packet that has been dealt with might be.
    EXPECT_TRUE(std::filesystem::is_symlink(node.path() / "inbound/a.pkt"));
    EXPECT_EQ(node.read("victim.cfg"), victim);
}

}  // namespace

// The reply actions inside real vorelinn runs: new messages written into
// the scanned directory by scripts that bounce, forward and answer mail.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/stored_message.h"
#include "testing/message_builder.h"
#include "tests/support/node_dir.h"
#include "tests/support/run_program.h"
#include "tests/support/script_run.h"

namespace {

using Lines = std::vector<std::string>;
using testkit::MessageBuilder;

// Starts with the line end that makes a blank line after a body already closed by "\r", and has
// none of its own at the end. As messages are compared whole, nothing may follow it.
const std::string kTearLine =
    "\r--- Vorelin 3.10.Beta1/Win32 netmail tracker for FidoNet-technology networks";

struct ReplyRun : ::testing::Test {
    testsupport::NodeDir node;
    MessageBuilder incoming;

    ReplyRun() {
        node.config.log_mask = 0xFFFF & ~0x0080 & ~0x0002;  // no debug, no reader warnings
        node.config.macro_n_text = "Vorelin Node";
        node.scripts.push_back({"test.scr"});
        // From the unlisted point 2:5020/999.7 to this node.
        incoming.header.subject = "Route check";
        incoming.header.from_name = "Joe";
        incoming.from(5020, 999).to(5020, 100);
        // The header has no field for a point: it says 5020/999, INTL adds zone 2 and FMPT adds
        // point 7, which together give 2:5020/999.7.
        incoming.kludge("INTL 2:5020/100 2:5020/999")
            .kludge("FMPT 7")
            .kludge("MSGID: 2:5020/999.7 12345678");
        // The tear line and the origin line are there for the forwarding test, where both must
        // come out altered in the copy.
        incoming.line("Please pass this on.")
            .line("--- GoldED")
            .line(" * Origin: Joe (2:5020/999.7)");
    }

    Lines run(const std::string& script) { return testsupport::run_test_script(node, script); }

    // The new message with the parts that come from the clock (the date and
    // the MSGID serial) checked for their form and then blanked.
    std::string new_message(const std::string& name) const {
        std::string bytes = node.read("netmail/" + name);
        // The checks here are EXPECT, because ASSERT can't be used in a function that returns a
        // value.
        EXPECT_GT(bytes.size(), stored_message::kHeaderSize);
        StoredMessageHeader h = decode_message_header(bytes);
        EXPECT_EQ(h.date_time.size(), 19u) << h.date_time;
        h.date_time.clear();
        // Finds the new message's own MSGID, even in a forward: the copied one begins with '@'
        // instead of the control character.
        const size_t msgid = bytes.find("\x01MSGID: ");
        const size_t end = bytes.find('\r', msgid);
        EXPECT_NE(end, std::string::npos);
        std::string serial = bytes.substr(end - 8, 8);
        EXPECT_EQ(serial.find_first_not_of("0123456789abcdef"), std::string::npos) << serial;
        // The replacement is eight characters long like the serial, so nothing else in the message
        // shifts.
        bytes.replace(end - 8, 8, "SERIAL..");
        return encode_message_header(h) + bytes.substr(stored_message::kHeaderSize);
    }

    // The date stays unset to match the one cleared by new_message(). The attributes 0x0101 are
    // Private (0x0001) plus Local (0x0100).
    static std::string header(const std::string& from, uint16_t orig_net, uint16_t orig_node,
                              const std::string& to, uint16_t dest_net, uint16_t dest_node,
                              const std::string& subject) {
        StoredMessageHeader h;
        h.from_name = from;
        h.to_name = to;
        h.subject = subject;
        h.orig_net = orig_net;
        h.orig_node = orig_node;
        h.dest_net = dest_net;
        h.dest_node = dest_node;
        h.attributes = 0x0101;
        return encode_message_header(h);
    }
};

// The bounce lies in the scanned directory and is scanned by the next run,
// where its listed sender keeps it from being bounced in turn.
TEST_F(ReplyRun, UnlistedSendersGetABounce) {
    node.write("netmail/1.msg", incoming.bytes());
    node.write("bounce.tpl", "Hello ~FN,\r~FA is not listed here.\r");
    const std::string script = "-FROMLISTED\nBOUNCE bounce.tpl\nDELETE\n";
    EXPECT_EQ(run(script), (Lines{
                               "# netmail/1.msg Bounced to 2:5020/999.7",
                               "# netmail/1.msg Erased",
                           }));
    // The reply to point 7 goes to node 999 in the header and in INTL; only the TOPT line carries
    // the point.
    EXPECT_EQ(new_message("2.msg"),
              header("Vorelin", 5020, 100, "Joe", 5020, 999, "Bounced message") +
                  "\x01INTL 2:5020/999 2:5020/100\r"
                  "\x01TOPT 7\r"
                  "\x01MSGID: 2:5020/100 SERIAL..\r"
                  "Hello Joe,\r2:5020/999.7 is not listed here.\r" +
                  kTearLine);
    // By now 1.msg is erased and the bounce is the only message left, so an empty log means the
    // script passed over it.
    EXPECT_EQ(run(script), Lines{});
    EXPECT_TRUE(node.exists("netmail/2.msg"));
}

// Netmail of our own zone may carry neither INTL nor MSGID (FTS-0001):
// its zone is ours, so a listed sender is listed and keeps its mail.
TEST_F(ReplyRun, MailWithoutIntlAndMsgidIsOfTheOwnZone) {
    node.index.push_back({2, 5020, 30, 0});
    MessageBuilder plain;
    plain.header.from_name = "Ann";
    plain.from(5020, 30).to(5020, 100).line("Hello");
    node.write("netmail/1.msg", plain.bytes());
    node.write("bounce.tpl", "~FA is not listed here.\r");
    EXPECT_EQ(run("-FROMLISTED\nBOUNCE bounce.tpl\nDELETE\n"), Lines{});
    EXPECT_EQ(node.read("netmail/1.msg"), plain.bytes());
    EXPECT_FALSE(node.exists("netmail/2.msg"));
}

// A bounce without its template's text would not carry the message back:
// none is written, and the DELETE after it keeps the original.
TEST_F(ReplyRun, ABounceWhoseTemplateCannotBeReadKeepsTheOriginal) {
    node.write("netmail/1.msg", incoming.bytes());
    std::filesystem::create_directories(node.path() / "bounce.tpl");
    for (const char* name : {"bounce.tpl", "misspelt.tpl"}) {
        SCOPED_TRACE(name);
        const std::string reason =
            std::string(name) == "bounce.tpl" ? "a directory" : "No such file or directory";
        EXPECT_EQ(run("-FROMLISTED\nBOUNCE " + std::string(name) + "\nDELETE\n"),
                  (Lines{"! netmail/1.msg Can't open " + std::string(name) + ": " + reason,
                         "! netmail/1.msg Message kept: an earlier hand-over of it failed"}));
        EXPECT_EQ(node.read("netmail/1.msg"), incoming.bytes());
        EXPECT_FALSE(node.exists("netmail/2.msg"));
    }
}

// The example node's bounce script: its bounce goes to an unlisted
// sender, and the next run must not bounce the bounce back.
TEST_F(ReplyRun, TheExampleBounceScriptNeverBouncesItsOwnBounces) {
    std::ifstream in(std::string(VORELIN_SOURCE_DIR) + "/examples/node/scripts/unlisted.scr");
    const std::string script{std::istreambuf_iterator<char>(in), {}};
    ASSERT_NE(script.find("BOUNCE templates/bounce.tpl"), std::string::npos);
    node.akas.push_back({"2", "5030", "2:5030/99"});
    node.write("templates/bounce.tpl", "~DA is not listed.\r");
    // From the unlisted 2:5020/999.7 to the unlisted 2:5099/1.
    MessageBuilder m;
    m.header.from_name = "Joe";
    m.from(5020, 999).to(5099, 1);
    m.kludge("INTL 2:5099/1 2:5020/999").kludge("MSGID: 2:5020/999 12345678").line("Hi");
    node.write("netmail/1.msg", m.bytes());
    const Lines first = run(script);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.back(), "# netmail/1.msg Erased");
    ASSERT_TRUE(node.exists("netmail/2.msg")) << "the bounce";
    const std::string bounce = node.read("netmail/2.msg");
    EXPECT_EQ(run(script), Lines{});
    EXPECT_EQ(node.read("netmail/2.msg"), bounce);
    EXPECT_FALSE(node.exists("netmail/3.msg"));
}

TEST_F(ReplyRun, ForwardHandsTheWholeMessageOnFromTheMatchingAka) {
    // An address in zone 1. Mail forwarded to 1:234/56 must leave from it and not from 2:5020/100;
    // its domain shows in the MSGID but not in INTL.
    node.akas.push_back({"1", "234", "1:234/5@othernet"});
    node.write("netmail/1.msg", incoming.bytes());
    node.write("fwd.tpl", "Forwarded by ~N\r=====\r");
    // The script names no.tpl, which this test doesn't write; the text expected below is that of
    // fwd.tpl. The words after the template name become the addressee, blank included.
    EXPECT_EQ(run("TOADR 2:5020/100\nFORWARD 1:234/56 no.tpl Bob Jones\nDELETE\n"),
              (Lines{
                  "# netmail/1.msg Forwarded to 1:234/56",
                  "# netmail/1.msg Erased",
              }));
    // The subject is carried over, and the body follows the template text with its control lines,
    // tear line and origin line defused: "--- GoldED" becomes "-+- GoldED" and " * Origin" becomes
    // " + Origin".
    EXPECT_EQ(new_message("2.msg"), header("Vorelin", 234, 5, "Bob Jones", 234, 56, "Route check") +
                                        "\x01INTL 1:234/56 1:234/5\r"
                                        "\x01MSGID: 1:234/5@othernet SERIAL..\r"
                                        "Forwarded by Vorelin Node\r=====\r"
                                        "@INTL 2:5020/100 2:5020/999\r"
                                        "@FMPT 7\r"
                                        "@MSGID: 2:5020/999.7 12345678\r"
                                        "Please pass this on.\r"
                                        "-+- GoldED\r"
                                        " + Origin: Joe (2:5020/999.7)\r" +
                                        kTearLine);
}

TEST_F(ReplyRun, MakemsgAnswersWithMacrosAmongItsArguments) {
    node.write("netmail/1.msg", incoming.bytes());
    node.write("reply.tpl", "Received: ~HS\r");
    // The macros are expanded before the arguments are used: ~FA becomes 2:5020/999.7, which
    // supplies both the destination node 999 and the TOPT 7 line. The sender's @fidonet appears
    // only in the MSGID.
    EXPECT_EQ(run("SUBJ Route check\n"
                  "MAKEMSG \"~N\" 2:5020/100@fidonet \"~FN\" ~FA \"Re: ~HS\" reply.tpl\n"),
              (Lines{"# netmail/1.msg Created Message"}));
    EXPECT_EQ(new_message("2.msg"),
              header("Vorelin Node", 5020, 100, "Joe", 5020, 999, "Re: Route check") +
                  "\x01INTL 2:5020/999 2:5020/100\r"
                  "\x01TOPT 7\r"
                  "\x01MSGID: 2:5020/100@fidonet SERIAL..\r"
                  "Received: Route check\r" +
                  kTearLine);
    // With no DELETE in the script, the answered message must stay byte for byte as it was.
    EXPECT_EQ(node.read("netmail/1.msg"), incoming.bytes());
}

}  // namespace

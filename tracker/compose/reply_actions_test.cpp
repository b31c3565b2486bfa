/*
 * Runs MAKEMSG, FORWARD and BOUNCE as a script would and compares the new message byte by byte:
 * stored header, control lines, template text, for a forward the copied body, and the tear line.
 * Each test writes its templates, opens the scanned message as 1.msg and runs a command, so a
 * reply appears as 2.msg. The log lines are compared whole, which also shows that nothing else was
 * reported. hand_over_failed on the message tells whether the command failed; a later DELETE then
 * keeps the original.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "common/version.h"
#include "tracker/compose/message_writer.h"
#include "tracker/compose/reply_test_fixture.h"

namespace {

// Starts with its own line end, so text that already ends in one is followed by an empty line
// before the tear line.
const std::string kTearLine = std::string("\r--- Vorelin ") + kVersionText + " " + kCreditText;

// The scanned body as it looks inside another message. Its MSGID line starts with a visible @, and
// its tear and origin lines are altered, so that they are not taken for those of the new message.
const std::string kBodyCopy =
    "Hi\r"
    "@MSGID: 1:234/56.7 1234abcd\r"
    "-+- X\r"
    " + Origin: Y (1:234/56.7)\r";

// The header every new message of these tests gets: the fixed clock's date,
// private and local.
StoredMessageHeader new_header(const std::string& from, const NetAddress& origin,
                               const std::string& to, const NetAddress& destination,
                               const std::string& subject) {
    StoredMessageHeader h;
    h.from_name = from;
    h.to_name = to;
    h.subject = subject;
    h.date_time = "01 Jan 70  00:00:00";
    // Only net and node have a place in the stored header. Zones and points are expected in the
    // INTL, FMPT and TOPT lines that follow it.
    h.orig_net = origin.net;
    h.orig_node = origin.node;
    h.dest_net = destination.net;
    h.dest_node = destination.node;
    // 0x0001 is private and 0x0100 local; the kill/sent bit, 0x0080, is not set.
    h.attributes = 0x0101;
    return h;
}

// The recipient 2:345/2.3 gives INTL without the point, destination first, and TOPT 3; the sender
// has no point, so there is no FMPT. The domain in MSGID comes from the sender's address as typed.
// ~DN gives the addressee of the scanned message, Sysop, not Jane Roe.
TEST_F(ReplyActionTest, MakemsgWritesTheGivenValuesAndTheTemplate) {
    node.write("t.tpl", "Dear ~DN,\rtext\r");
    open_message(kReplyBody);
    run_command(Command::MAKEMSG,
                "\"John\" 2:345/1@testnet \"Jane Roe\" 2:345/2.3 \"Hello you\" t.tpl");
    EXPECT_EQ(new_message(), encode_message_header(new_header("John", {2, 345, 1, 0}, "Jane Roe",
                                                              {2, 345, 2, 3}, "Hello you")) +
                                 "\x01INTL 2:345/2 2:345/1\r"
                                 "\x01TOPT 3\r"
                                 "\x01MSGID: 2:345/1@testnet 00000000\r"
                                 "Dear Sysop,\rtext\r" +
                                 kTearLine);
    EXPECT_EQ(log_lines(), std::vector<std::string>{logged('#', "Created Message")});
}

TEST_F(ReplyActionTest, MakemsgNeedsItsTemplateButNotTheMessage) {
    node.write("t.tpl", "x");
    open_message(kReplyBody);
    close_message();
    run_command(Command::MAKEMSG, "\"A\" 2:5020/100 \"B\" 1:234/56 \"S\" none.tpl");
    // The template is looked for before the reply is opened, so a missing one leaves nothing
    // behind.
    EXPECT_EQ(names_in_netmail(), std::vector<std::string>{"1.msg"});
    run_command(Command::MAKEMSG, "\"A\" 2:5020/100 \"B\" 1:234/56 \"S\" t.tpl");
    EXPECT_EQ(names_in_netmail(), (std::vector<std::string>{"1.msg", "2.msg"}));
    EXPECT_EQ(log_lines(), (std::vector<std::string>{
                               logged('!', "File not exist none.tpl"),
                               logged('#', "Created Message"),
                           }));
}

// The left-out template path is still tried, which gives the warning with nothing before its
// colon; then fwd.tpl is used. The name, left out as well, becomes SysOp.
TEST_F(ReplyActionTest, ForwardWithOnlyAnAddressFallsBackToFwdTplAndSysOp) {
    node.write("fwd.tpl", "Forwarded for ~FN:\r");
    header.subject = "Original subject";
    open_message(kReplyBody);
    run_command(Command::FORWARD, "1:234/99");
    EXPECT_EQ(new_message(),
              encode_message_header(new_header("Vorelin", {2, 5020, 100, 0}, "SysOp",
                                               {1, 234, 99, 0}, "Original subject")) +
                  "\x01INTL 1:234/99 2:5020/100\r"
                  "\x01MSGID: 2:5020/100 00000000\r"
                  "Forwarded for Joe:\r" +
                  kBodyCopy + kTearLine);
    EXPECT_EQ(log_lines(), (std::vector<std::string>{
                               logged('^', "Can't open : No such file or directory"),
                               logged('#', "Forwarded to 1:234/99"),
                           }));
    // A template that cannot be opened does not fail a forward, as the body is delivered anyway.
    EXPECT_FALSE(message.hand_over_failed);
    EXPECT_EQ(message_on_disk(), encode_message_header(header) + kReplyBody);
}

TEST_F(ReplyActionTest, ForwardTakesTheOwnAddressOfTheDestinationsNetAndTheNameWithBlanks) {
    // An own address for zone 2, net 345. The destination 2:345/9.1 lies in that net, so the
    // forward comes from this address instead of 2:5020/100, and its point 5 gives the FMPT line.
    tracker.config.akas.push_back({"2", "345", "2:345/1.5@othernet"});
    node.write("t.tpl", "~BC");  // the body then comes twice
    open_message(kReplyBody);
    run_command(Command::FORWARD, "2:345/9.1 t.tpl John  Smith");
    // The name is the rest of the line, with both of its blanks. The FMPT literal is split after
    // \x01 because F is a hex digit and would otherwise be read as part of the escape.
    EXPECT_EQ(new_message(),
              encode_message_header(new_header("Vorelin", {2, 345, 1, 5}, "John  Smith",
                                               {2, 345, 9, 1}, "Hello World")) +
                  "\x01INTL 2:345/9 2:345/1\r"
                  "\x01"
                  "FMPT 5\r"
                  "\x01TOPT 1\r"
                  "\x01MSGID: 2:345/1.5@othernet 00000000\r" +
                  kBodyCopy + kBodyCopy + kTearLine);
    EXPECT_EQ(log_lines(), std::vector<std::string>{logged('#', "Forwarded to 2:345/9.1")});
}

TEST_F(ReplyActionTest, BounceGoesBackToTheSender) {
    node.write("b.tpl", "Your message to ~DN bounced.\r");
    open_message(kReplyBody);
    close_message();  // only the header and addresses in memory are needed
    run_command(Command::BOUNCE, "b.tpl");
    // The sender is the own address, but the domain in MSGID is taken from the address the bounce
    // goes back to, hence @fidonet. That address has point 7, so TOPT 7 is written.
    EXPECT_EQ(new_message(), encode_message_header(new_header("Vorelin", {2, 5020, 100, 0}, "Joe",
                                                              {1, 234, 56, 7}, "Bounced message")) +
                                 "\x01INTL 1:234/56 2:5020/100\r"
                                 "\x01TOPT 7\r"
                                 "\x01MSGID: 2:5020/100@fidonet 00000000\r"
                                 "Your message to Sysop bounced.\r" +
                                 kTearLine);
    EXPECT_EQ(log_lines(), std::vector<std::string>{logged('#', "Bounced to 1:234/56.7@fidonet")});
}

// A bounce without its text would not carry the message back to its
// sender: none is written, and a DELETE after it keeps the original.
TEST_F(ReplyActionTest, BounceAndMakemsgWithAnUnreadableTemplateWriteNothing) {
    // Writing a file below it makes dir.tpl a directory: it exists, so MAKEMSG gets past its check
    // for the file and fails only on opening it.
    node.write("dir.tpl/x", "");
    node.write("locked.tpl", "Your message bounced.\r");
    const std::string makemsg = "\"A\" 2:5020/100 \"B\" 1:234/56 \"S\" ";
    struct Case {
        Command command;
        std::string arguments, reason;
        bool denied;  // the template's open fails as a file without read permission does
    } cases[] = {
        {Command::BOUNCE, "none.tpl", "none.tpl: No such file or directory", false},
        {Command::BOUNCE, "dir.tpl", "dir.tpl: a directory", false},
        {Command::MAKEMSG, makemsg + "dir.tpl", "dir.tpl: a directory", false},
        {Command::BOUNCE, "locked.tpl", "locked.tpl: Permission denied", true},
        {Command::MAKEMSG, makemsg + "locked.tpl", "locked.tpl: Permission denied", true},
    };
    for (const Case& c : cases) {
        open_message(kReplyBody);
        node.remove("vorelin.log");
        // Cleared for each case, or the first failure would satisfy the check in all later ones.
        message.hand_over_failed = false;
        if (c.denied) {
            fs.only_paths_containing("locked.tpl");
            fs.fail_nth(testkit::FsOp::open, 1, EACCES);
        }
        run_command(c.command, c.arguments);
        fs.only_paths_containing("");
        EXPECT_FALSE(node.exists("netmail/2.msg")) << c.arguments;
        // Exactly one line: the expander has given the reason, and for a template that was not
        // opened the command adds no failure line of its own.
        EXPECT_EQ(log_lines(), std::vector<std::string>{logged('!', "Can't open " + c.reason)})
            << c.arguments;
        EXPECT_TRUE(message.hand_over_failed) << c.arguments;
    }
    EXPECT_EQ(names_in_netmail(), std::vector<std::string>{"1.msg"}) << "no temporary is left";
}

// Whatever stops the new message, nothing half-written is left behind and
// nothing is logged as created.
// On a full disk, BOUNCE then DELETE must not erase the message whose only
// other trace the failed bounce was; the same for every reply.
TEST_F(ReplyActionTest, ANewMessageThatCannotBeWrittenKeepsTheMessage) {
    node.write("t.tpl", "text\r");
    const std::pair<Command, std::string> runs[] = {
        {Command::MAKEMSG, "\"A\" 2:5020/100 \"B\" 1:234/56 \"S\" t.tpl"},
        {Command::FORWARD, "1:234/99 t.tpl"},
        {Command::BOUNCE, "t.tpl"},
    };
    open_message(kReplyBody);
    // Only the temporary of the new message is to fail; the log must stay writable, as its lines
    // are checked below.
    fs.only_paths_containing(".tmp");
    for (const auto& [command, arguments] : runs) {
        node.remove("vorelin.log");
        message.hand_over_failed = false;
        // Set again for each command, so that every one fails at the first write to its own
        // temporary.
        fs.fail_nth(testkit::FsOp::write, 1);
        run_command(command, arguments);
        EXPECT_TRUE(message.hand_over_failed) << keyword_of(command);
        // The half-written temporary is gone, and the original is still there for the next command
        // of the loop.
        EXPECT_EQ(names_in_netmail(), std::vector<std::string>{"1.msg"}) << keyword_of(command);
        ASSERT_FALSE(log_lines().empty());
        EXPECT_EQ(log_lines(), std::vector<std::string>{logged(
                                   '!', "Can't Create New Message: cannot write a new message in " +
                                            node.file("netmail") + "/: Input/output error")})
            << keyword_of(command);
    }
}

// The reply fails on opening, before any header or template text is composed. Two lines are
// logged: one by open_new_message about lastread, and one by the command, which adds the reason
// from failure().
TEST_F(ReplyActionTest, AMissingLastreadThatCannotBeCreatedStopsTheReply) {
    tracker.config.record.use_lastread = 1;
    // Replies go to the scanned directory, so pointing it at a folder that does not exist makes
    // creating lastread fail. The original stays in its own folder.
    tracker.mask_directory = node.file("nowhere") + "/";
    node.write("t.tpl", "text\r");
    open_message(kReplyBody);
    run_command(Command::BOUNCE, "t.tpl");
    EXPECT_EQ(log_lines(),
              (std::vector<std::string>{
                  logged('!', "Can't create " + node.file("nowhere/lastread") +
                                  ".: No such file or directory"),
                  logged('!', "Can't Create New Message: cannot create " +
                                  node.file("nowhere/lastread") + ": No such file or directory"),
              }));
    EXPECT_TRUE(message.hand_over_failed);
}

}  // namespace

/*
 * Runs analyse_message over messages written into a test node and compares the analysis and the
 * log lines with exact expectations. The fixture copies the node's configuration into a tracker;
 * its analyse() stores the bytes under netmail/, points the tracker at that path and expects
 * success. The set of seen MSGID lines is shared by the analyse() calls of a test, so their order
 * matters until start_run() clears it. Tests that expect a refusal or a failing read call
 * analyse_message themselves.
 */
#include "tracker/analysis/message_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/fatal_exit.h"
#include "testing/fault_file_system.h"
#include "testing/fixed_clock.h"
#include "testing/memory_node.h"
#include "testing/message_builder.h"
#include "testing/string_console.h"
#include "tests/support/node_dir.h"
#include "tests/support/tracker_fixture.h"
#include "tracker/state/tracker.h"

namespace {

using testkit::MessageBuilder;

// Shows a loop in the fixture's node: its first word after the name is the main address with a
// domain added, its third starts with "Vorelin".
const std::string kVia = "Via 1:234/56@testnet @20260305.090703.UTC+1 Vorelin 3.10.Beta1/Win32";

// A node directory with its listed systems, a tracker run over it, and the
// messages of one test in netmail/. Paths are relative, as in real runs.
template <class Node>
struct ReaderFixtureOn : ::testing::Test, testkit::TrackerFixtureOn<Node> {
    using Kit = testkit::TrackerFixtureOn<Node>;
    using Kit::fs;
    using Kit::node;
    using Kit::tracker;
    // Grows with each analysed MSGID line and decides what counts as a duplicate.
    SeenMsgids seen;

    // The main address 1:234/56 and the AKA 2:5020/100 are the node's own addresses. The index
    // holds the listed systems as zone, net, node and point; an address outside it brings an
    // "Unlisted" warning.
    ReaderFixtureOn() {
        node.config.main_address = "1:234/56";
        node.akas = {{"2", "5020", "2:5020/100"}};
        node.index = {{2, 5020, 100, 0}, {2, 5020, 200, 0}, {1, 234, 56, 0}};
        start_run();
    }

    // A new run: the configuration as it stands, nothing seen yet.
    void start_run() {
        // The tracker holds copies, so a test that changes node.config must call start_run() again
        // before the change takes effect.
        seen.clear();
        tracker.config.record = node.config;
        tracker.config.akas = node.akas;
        tracker.config.index = NodeIndex(node.index);
    }

    // The path set here is also what the log lines carry, as in "^ netmail/1.msg ...". The same
    // name may be used again: the file is then written anew, but `seen` keeps the lines of the
    // earlier message.
    MessageState analyse(const std::string& name, const std::string& bytes) {
        node.write("netmail/" + name, bytes);
        tracker.message_path = "netmail/" + name;
        MessageState message;
        EXPECT_TRUE(analyse_message(tracker.env.fs, tracker.log, tracker.config,
                                    tracker.message_path, seen, message))
            << name;
        return message;
    }

    // A message with both addresses listed and nothing to warn about.
    static MessageBuilder clean_message() {
        // INTL names the destination first, then the origin. The MSGID line is the same in each
        // clean message, so a second one in the same run is a duplicate.
        MessageBuilder m;
        m.from(5020, 100).to(5020, 200);
        m.kludge("INTL 2:5020/200 2:5020/100").kludge("MSGID: 2:5020/100 12345678");
        return m;
    }

    // Gives the whole log, with the '!' lines as well as the '^' ones.
    std::vector<std::string> warnings() const { return node.log_lines(); }
};

using ReaderFixture = ReaderFixtureOn<testkit::MemoryNode>;

// On the disk: FIFOs and symbolic links are what is tested.
struct DiskReaderFixture : ReaderFixtureOn<testsupport::NodeDir> {
    // Makes relative paths such as netmail/real.msg resolve inside the node directory. The base is
    // built first, so node.path() is ready here.
    testsupport::ScopedChdir here{node.path()};
};

// Each row gives the header's net and node plus some control lines, and expects both addresses as
// text and as numbers. In the first row nothing names a zone, so both sides get zone 1 of the main
// address; 1:5020/200 is then unlisted, since the index has that system in zone 2. Points do not
// count for the listing: 2:5020/100.3 brings no warning although only point 0 is in the index.
TEST_F(ReaderFixture, DerivesAddressesAndWarnsInOrder) {
    struct Case {
        const char* what;
        MessageBuilder message;
        std::string origin, destination;
        NetAddress from, to;
        std::vector<std::string> log;
    } cases[] = {
        {"no INTL, no MSGID: the main address's zone on both sides",
         MessageBuilder().from(234, 56).to(5020, 200),
         "1:234/56",
         "1:5020/200",
         {1, 234, 56, 0},
         {1, 5020, 200, 0},
         {"No MSGID Kludge", "No INTL Kludge", "Unlisted To Address"}},
        {"a MSGID without a zone gives none either",
         MessageBuilder().from(5020, 100).to(234, 56).kludge("MSGID: <abc@host> 1"),
         "1:5020/100",
         "1:234/56",
         {1, 5020, 100, 0},
         {1, 234, 56, 0},
         {"Unlisted From Address", "No INTL Kludge"}},
        {"MSGID gives the zone, FMPT and TOPT the points",
         MessageBuilder()
             .from(5020, 100)
             .to(5020, 200)
             .kludge("MSGID: 2:5020/100.3@fidonet 1")
             .kludge("FMPT 3")
             .kludge("TOPT 4"),
         "2:5020/100.3",
         "2:5020/200.4",
         {2, 5020, 100, 3},
         {2, 5020, 200, 4},
         {"No INTL Kludge"}},
        {"INTL with FMPT, no MSGID",
         MessageBuilder().from(1, 1).to(1, 1).kludge("INTL 3:33/3 2:5020/100").kludge("FMPT 5"),
         "2:5020/100.5",
         "3:33/3",
         {2, 5020, 100, 5},
         {3, 33, 3, 0},
         {"No MSGID Kludge", "Unlisted To Address"}},
        {"INTL with one word: the origin comes from the header",
         MessageBuilder().from(99, 9).to(1, 1).kludge("INTL 1:234/56").kludge("MSGID: 2:1/1 1"),
         "2:99/9",
         "1:234/56",
         {2, 99, 9, 0},
         {1, 234, 56, 0},
         {"Unlisted From Address"}},
        {"nothing to warn about",
         clean_message(),
         "2:5020/100",
         "2:5020/200",
         {2, 5020, 100, 0},
         {2, 5020, 200, 0},
         {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = std::to_string(++n) + ".msg";
        // The log would otherwise still hold the lines of the earlier rows.
        node.remove("vorelin.log");
        const MessageState m = analyse(name, c.message.bytes());
        EXPECT_EQ(m.analysis.origin_text, c.origin) << c.what;
        EXPECT_EQ(m.analysis.destination_text, c.destination) << c.what;
        EXPECT_EQ(m.analysis.from_address, c.from) << c.what;
        EXPECT_EQ(m.analysis.to_address, c.to) << c.what;
        std::vector<std::string> expected;
        // The whole list is compared, so the order of the warnings is tested too, and an empty
        // list means that nothing was logged.
        for (const std::string& text : c.log)
            expected.push_back("^ netmail/" + name + " " + text);
        EXPECT_EQ(warnings(), expected) << c.what;
    }
}

// How the words of control lines become texts: runs of blanks separate them, further words are
// ignored, and a name without a word leaves the text empty.
TEST_F(ReaderFixture, ControlLineTexts) {
    const std::string long_word(300, '7');
    const MessageState m =
        analyse("1.msg", MessageBuilder()
                             .kludge("INTL 9:9/9 9:9/8")
                             .kludge("INTL  1:234/56   2:5020/100 extra")  // the later one counts
                             .kludge("intl 3:3/3 3:3/4")                   // names are case-exact
                             .kludge(" TOPT 8")                            // no name: ignored
                             .kludge("TOPT")
                             .kludge("FMPT " + long_word)
                             .kludge("MSGID:")
                             .kludge("PID: other")
                             .bytes());
    EXPECT_EQ(m.analysis.intl_dest_text, "1:234/56");
    EXPECT_EQ(m.analysis.intl_orig_text, "2:5020/100");
    EXPECT_EQ(m.analysis.topt_text, "");
    EXPECT_EQ(m.analysis.fmpt_text, std::string(255, '7'));  // cut to what a text holds
    // The joined address is cut to 255 characters as well: "2:5020/100." takes 11 and leaves room
    // for 244 of the sevens.
    EXPECT_EQ(m.analysis.origin_text, "2:5020/100." + std::string(244, '7'));
    EXPECT_EQ(m.analysis.msgid_text, "");
    // Control lines alone do not make a message text.
    EXPECT_TRUE(m.analysis.no_text);
    // The cut word is no event; an empty MSGID line is no MSGID.
    EXPECT_EQ(warnings(), std::vector<std::string>{"^ netmail/1.msg No MSGID Kludge"});
}

TEST_F(ReaderFixture, FlagsWords) {
    // The list has an empty field and a field with a leading blank; both are kept as they stand
    // when words are compared.
    node.config.extra_flags = "YYY,,XXX, ZZZ";
    start_run();
    const MessageState m = analyse("1.msg", clean_message()
                                                .kludge("FLAGS DIR  IMM XXX")
                                                .kludge("FLAGS dir A/S ZZZ")
                                                .kludge("FLAGS HUB")
                                                .bytes());
    // The FLAGS lines of a message add up: DIR and IMM come from the first, A/S from the second,
    // HUB from the third. XXX is listed as an extra flag, so it sets no bit and logs nothing.
    EXPECT_EQ(m.analysis.flags, kFlagDIR | kFlagIMM | kFlagAS | kFlagHUB);
    const std::vector<std::string> expected = {
        "^ netmail/1.msg Unknown flag dir",
        "^ netmail/1.msg Unknown flag ZZZ",  // " ZZZ" is listed, blank included
    };
    EXPECT_EQ(warnings(), expected);

    const MessageState all = analyse(
        "2.msg", clean_message().kludge("FLAGS ZON DIR LOK KFS CFM XMA IMM TFS A/S HUB").bytes());
    // Ten words, ten different bits: together they fill bits 0 to 9.
    EXPECT_EQ(all.analysis.flags, 0x03FF);
}

TEST_F(ReaderFixture, DuplicatesWithinAndAcrossRuns) {
    const std::string msgid = "MSGID: 2:5020/100 0badcafe";
    const auto with = [](const std::string& line) { return MessageBuilder().kludge(line).bytes(); };
    // The first sight of a line is no duplicate but records it, which makes the next message with
    // the same line one.
    EXPECT_FALSE(analyse("1.msg", with(msgid)).analysis.duplicate);
    EXPECT_TRUE(analyse("2.msg", with(msgid)).analysis.duplicate);
    // Whole lines are compared exactly.
    EXPECT_FALSE(analyse("3.msg", with("MSGID: 2:5020/100 0BADCAFE")).analysis.duplicate);
    // One blank at the end makes it a different line.
    EXPECT_FALSE(analyse("4.msg", with(msgid + " ")).analysis.duplicate);
    // The second line finds the first one of the same message already recorded.
    EXPECT_TRUE(
        analyse("5.msg", MessageBuilder().kludge("MSGID: 1:1/1 5").kludge("MSGID: 1:1/1 5").bytes())
            .analysis.duplicate);
    // A MSGID in the last line counts without its CR too.
    const MessageState open_end =
        analyse("6.msg", MessageBuilder().raw("\x01MSGID: 2:5020/100 77").bytes());
    // The text holds only the first word; the serial after it is left out.
    EXPECT_EQ(open_end.analysis.msgid_text, "2:5020/100");
    EXPECT_TRUE(analyse("7.msg", with("MSGID: 2:5020/100 77")).analysis.duplicate);

    // Clearing `seen` forgets the earlier messages. The one analysed first is now the original,
    // whatever its file name, so 2.msg and 1.msg change places.
    start_run();
    EXPECT_FALSE(analyse("2.msg", with(msgid)).analysis.duplicate);
    EXPECT_TRUE(analyse("1.msg", with(msgid)).analysis.duplicate);
}

// A loop needs both an own address as the first word after the name and a third word that starts
// with "Vorelin" in this letter case. A domain after the address does no harm, but ".0" does,
// although it names the same system. With the stamp missing, "Vorelin" is only the second word and
// shows nothing.
TEST_F(ReaderFixture, LoopThroughOwnViaLines) {
    struct Case {
        std::string via;
        bool loop;
    } cases[] = {
        {kVia, true},
        {"Via 2:5020/100 @20260305.090703.UTC+1 Vorelin 3.10.Beta1/Win32", true},  // an AKA
        {"Via  1:234/56 stamp Vorelinn", true},  // only the first seven letters count
        {"Via 1:234/56@testnet @20260305.090703.UTC+1 Othertrk 1.0", false},
        {"Via 1:234/56.0@testnet @20260305.090703.UTC+1 Vorelin 3.10.Beta1/Win32", false},
        {"Via 1:234/57@testnet @20260305.090703.UTC+1 Vorelin 3.10.Beta1/Win32", false},
        {"Via 1:234/56 stamp vorelin", false},
        {"Via 1:234/56 Vorelin", false},
        {"Via", false},
        {"VIA 1:234/56 stamp Vorelin", false},
    };
    for (const Case& c : cases) {
        const MessageState m = analyse("1.msg", clean_message().kludge(c.via).bytes());
        EXPECT_EQ(m.analysis.loop, c.loop) << c.via;
        // A bare "Via" still counts as a Via line, while "VIA" does not, since control line names
        // are case-exact.
        EXPECT_EQ(m.analysis.has_via, c.via.starts_with("Via")) << c.via;
    }
    // Any one line of our own among others is enough.
    const MessageState m = analyse(
        "2.msg",
        clean_message().kludge("Via 3:3/3 stamp Vorelin").kludge(kVia).kludge("Via x").bytes());
    // The lines after and before it, one with a foreign address and one with a single word, do not
    // undo the match.
    EXPECT_TRUE(m.analysis.loop);
}

TEST_F(ReaderFixture, BodyLinesTextAndUue) {
    const std::string uue = "M" + std::string(60, '!');
    const MessageState m = analyse("1.msg", clean_message()
                                                .line(uue)
                                                .line(uue)
                                                .raw(uue + "\r\n")
                                                .line("M" + std::string(60, 'a'))
                                                .line(uue.substr(0, 30) + " " + uue.substr(30))
                                                .raw(uue)  // the last line: no CR needed
                                                .bytes());
    // Counted are the two plain lines, the one ended by CR and LF, and the open last line. The
    // line of lower-case letters and the one with a blank inside are not.
    EXPECT_EQ(m.analysis.uue_count, 4);
    EXPECT_FALSE(m.analysis.no_text);

    // Empty lines leave the flag set, but a single blank clears it. The last body is built with
    // its length of 7, because the NUL inside would otherwise end the string early.
    struct Case {
        const char* what;
        std::string body;
        bool no_text;
    } cases[] = {
        {"control lines and empty lines", "\x01PID: x\r\r\n\r\x01Via 1:1/1\r", true},
        {"a blank is text", "\x01PID: x\r \r", false},
        {"an open last line is text too", "\x01PID: x\rtext", false},
        {"text after the NUL is not", std::string("\r\0text\r", 7), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(analyse("2.msg", MessageBuilder().raw(c.body).bytes()).analysis.no_text,
                  c.no_text)
            << c.what;
}

TEST_F(ReaderFixture, UueCountStopsAtItsTop) {
    std::string body;
    // One line more than a 16-bit counter needs to come back to 0: a wrapping count would end at
    // 1, not at 65535.
    for (int i = 0; i < 65537; ++i)
        body += "M" + std::string(15, '!') + "\r";
    EXPECT_EQ(analyse("1.msg", MessageBuilder().raw(body).bytes()).analysis.uue_count, 65535);
}

TEST_F(ReaderFixture, LineOf5000IsCutAt4096) {
    // 4096 characters of MSGID line run on into a FLAGS line without a CR
    // between them: the cut makes the FLAGS part a line of its own.
    const std::string head = "\x01MSGID: 2:5020/100 1 ";
    // The head has 21 characters, so 4075 fillers bring the line to exactly 4096.
    const std::string first = head + std::string(4096 - head.size(), 'p');
    // Two literals, because in a single one the hex escape would take in the F of FLAGS. SOH, nine
    // characters and 894 blanks make 904, which brings the total to 5000.
    const std::string second =
        "\x01"
        "FLAGS HUB" +
        std::string(894, ' ');
    ASSERT_EQ((first + second).size(), 5000u);
    const MessageState m = analyse("1.msg", MessageBuilder().raw(first + second + "\r").bytes());
    EXPECT_EQ(m.analysis.msgid_text, "2:5020/100");
    EXPECT_EQ(m.analysis.flags, kFlagHUB);
    // The cut line itself is what gets recorded, with its SOH and without anything of the FLAGS
    // part.
    EXPECT_EQ(seen.count(first), 1u);
}

// Junk that matches the scan mask was once bounced and erased, and a FIFO
// hung the run: none of it is taken for mail, and all of it stays.
TEST_F(DiskReaderFixture, EntriesThatAreNoStoredMessageAreLeftAlone) {
    const std::string message = MessageBuilder().from(5020, 100).bytes();
    node.write("netmail/real.msg", message);
    node.write("netmail/empty.msg", "");
    // One byte less than the header needs; the 190 bytes of header.msg below are just enough.
    node.write("netmail/short.msg", message.substr(0, 189));
    std::filesystem::create_directory(node.path() / "netmail/dir.msg");
    // The link leads to a good message, so it can only be refused for being a link.
    std::filesystem::create_symlink("real.msg", node.path() / "netmail/link.msg");
    // Nothing ever writes to this FIFO: an open or read that waits for a writer would hang the
    // test here.
    ASSERT_EQ(mkfifo(node.file("netmail/fifo.msg").c_str(), 0644), 0);
    const std::pair<const char*, const char*> cases[] = {
        {"empty.msg", "shorter than the 190-byte message header"},
        {"short.msg", "shorter than the 190-byte message header"},
        {"dir.msg", "a directory"},
        {"link.msg", "a symbolic link"},
        {"fifo.msg", "not a regular file"},
    };
    for (const auto& [name, why] : cases) {
        tracker.message_path = std::string("netmail/") + name;
        MessageState state;
        EXPECT_FALSE(analyse_message(tracker.env.fs, tracker.log, tracker.config,
                                     tracker.message_path, seen, state))
            << name;
        EXPECT_TRUE(state.file.closed()) << name;
        // The log grows from case to case, so only its last line belongs to this one.
        EXPECT_EQ(node.log_lines().back(), std::string("! netmail/") + name +
                                               " Not a stored message (" + why + "): left alone");
    }
    // A refused entry keeps its bytes. Reading link.msg follows the link, so it gives what
    // real.msg holds.
    EXPECT_EQ(node.read("netmail/short.msg"), message.substr(0, 189));
    EXPECT_EQ(node.read("netmail/link.msg"), message);
    EXPECT_EQ(node.read("netmail/real.msg"), message);

    // A header without a body is accepted as a message that has no text.
    const MessageState header_only = analyse("header.msg", message.substr(0, 190));
    EXPECT_EQ(header_only.file.header().from_name, "Sender");
    EXPECT_TRUE(header_only.analysis.no_text);
}

TEST_F(ReaderFixture, FileStaysOpenForTheScripts) {
    const MessageState m =
        analyse("1.msg", MessageBuilder().line("text").raw(std::string("\0tail", 5)).bytes());
    EXPECT_FALSE(m.file.closed());
    EXPECT_TRUE(m.file.readable());
    // body() ends before the first NUL, while bytes_after_header() gives all 11 bytes: five of
    // text, the five of "\0tail", and a closing NUL that the builder adds.
    EXPECT_EQ(m.file.body(), "text\r");
    EXPECT_EQ(m.file.bytes_after_header(), std::string("text\r\0tail\0", 11));
    EXPECT_EQ(m.file.header().subject, "Test");
}

// The analysis goes as far as the read went; the message is then
// unreadable for everything that would hand its body on.
TEST_F(ReaderFixture, AReadErrorIsAnalysedAsFarAsItWentAndLogged) {
    tracker.message_path = "netmail/1.msg";
    // The MSGID comes in the first read, the FLAGS line only in the second.
    node.write(tracker.message_path,
               clean_message().line(std::string(70000, 'x')).kludge("FLAGS HUB").bytes());
    // Keeps reads of other files, such as the node's own, out of the count of the failing read.
    fs.only_paths_containing("netmail/");
    // The 70000 filler bytes are more than one 64 KiB piece, so the FLAGS line lies behind the
    // read that fails.
    fs.fail_nth(testkit::FsOp::read, 2);
    MessageState m;
    SeenMsgids seen_in_run;
    // A read error is no refusal: the result is true, and readable() tells the caller that the
    // body is incomplete.
    ASSERT_TRUE(analyse_message(tracker.env.fs, tracker.log, tracker.config, tracker.message_path,
                                seen_in_run, m));
    EXPECT_FALSE(m.file.readable());
    EXPECT_EQ(m.analysis.msgid_text, "2:5020/100");
    // The part of the filler that was read is text already, whereas the FLAGS line was never
    // reached and leaves the flags at 0.
    EXPECT_FALSE(m.analysis.no_text);
    EXPECT_EQ(m.analysis.flags, 0);
    // The scan may use a partial body, but body() gives none at all rather than a shortened one.
    EXPECT_EQ(m.file.body(), std::nullopt);
    EXPECT_EQ(warnings(), std::vector<std::string>{"! netmail/1.msg Can't read message file"});
}

// The path names no entry, so there is no kind of file to report and the log gives the reason of
// the failed open instead.
TEST_F(ReaderFixture, UnopenableMessage) {
    tracker.message_path = "netmail/none.msg";
    MessageState m;
    EXPECT_FALSE(analyse_message(tracker.env.fs, tracker.log, tracker.config, tracker.message_path,
                                 seen, m));
    EXPECT_TRUE(m.file.closed());
    EXPECT_EQ(warnings(),
              std::vector<std::string>{
                  "! netmail/none.msg Can't open this message: No such file or directory"});
}

}  // namespace

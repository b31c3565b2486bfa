/*
 * Runs single condition commands against a message file and checks the result each leaves behind.
 * A test opens a message, overwrites parts of its header or analysis where needed, and passes a
 * command with its argument text to the handlers that the fixture's constructor installs. The
 * answer arrives in the run's current result, while the previous one moves to the saved result.
 * Many cases go through a table helper that first sets the opposite result. The order matters:
 * header texts and bodies are prepared before opening, analysis fields are set after it.
 */
#include <gtest/gtest.h>

#include "common/address.h"
#include "tracker/script/handler_test_fixture.h"
#include "tracker/script/script_test_handlers.h"

namespace {

// One table row: the command, the text that would follow its keyword in a script, and the result
// it must leave.
struct Case {
    Command command;
    std::string arguments;
    bool expected;
};

class ConditionTest : public HandlerTest {
protected:
    // What the script commands keep for the run.
    ScriptMemory script_memory;

    // The three memories are members of this class or its base, so they are already constructed
    // when the handlers are built and last as long as the test.
    ConditionTest() { handlers = script_test_handlers(compose, delivery, script_memory); }

    // Every case starts from a false result, so a condition that stores
    // nothing cannot pass a true case by accident.
    void expect_cases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            run.current_result = !c.expected;
            // The streamed keyword and argument identify the failing row, since the failures of a
            // table share one source line.
            EXPECT_EQ(test(c.command, c.arguments), c.expected)
                << keyword_of(c.command) << " '" << c.arguments << "'";
        }
    }
};

// Two commands in a row show the shift. From current false and saved true, a match gives current
// true and saved false; the following mismatch gives current false and saved true. Both values
// flip at each step, so a missing save would show.
TEST_F(ConditionTest, SavesTheCurrentResultBeforeStoringItsOwn) {
    open_message();
    run.current_result = false;
    run.saved_result = true;
    EXPECT_TRUE(test(Command::SUBJ, "Hello World"));
    EXPECT_FALSE(run.saved_result);
    EXPECT_FALSE(test(Command::SUBJ, "other"));
    EXPECT_TRUE(run.saved_result);
}

// The plain forms compare the whole text and the IN forms look for a part of it. Hence the empty
// text differs from a subject that has characters but is contained in it.
TEST_F(ConditionTest, HeaderTextsInExactCaseMode) {
    open_message();
    expect_cases({
        {Command::SUBJ, "Hello World", true},
        {Command::SUBJ, "hello world", false},
        {Command::SUBJ, "Hello", false},
        {Command::SUBJ, "", false},
        {Command::INSUBJ, "lo Wo", true},
        {Command::INSUBJ, "LO WO", false},
        {Command::INSUBJ, "", true},
        {Command::TONAME, "Sysop", true},
        {Command::TONAME, "John Doe", false},
        {Command::FROMNAME, "John Doe", true},
        {Command::INTONAME, "yso", true},
        {Command::INTONAME, "Doe", false},
        {Command::INFROMNAME, "Doe", true},
        {Command::INFROMNAME, "doe", false},
    });
}

TEST_F(ConditionTest, HeaderTextsInCaseInsensitiveMode) {
    // Set before the message is opened, so that the file is written with this subject.
    header.subject = "HELLO [x]";
    open_message();
    run.case_insensitive = true;
    // The brackets guard against folding by flipping one bit: in ASCII, [ and { differ by the same
    // 0x20 as X and x, yet must stay different.
    expect_cases({
        {Command::SUBJ, "hello [X]", true},
        {Command::INSUBJ, "lo [", true},
        {Command::TONAME, "SYSOP", true},
        {Command::INFROMNAME, "N D", true},
        {Command::SUBJ, "hello {x}", false},  // only the letters fold
    });
    // Folding may touch only what is compared. A header folded in place would reach the disk with
    // the next rewrite.
    EXPECT_EQ(message.file.header().subject, "HELLO [x]");
}

// An empty subject is a value like another: it equals the empty text and contains it, but does not
// match everything.
TEST_F(ConditionTest, EmptySubjectEqualsOnlyTheEmptyText) {
    header.subject = "";
    open_message();
    expect_cases(
        {{Command::SUBJ, "", true}, {Command::SUBJ, "x", false}, {Command::INSUBJ, "", true}});
}

TEST_F(ConditionTest, AddressLists) {
    open_message();
    // Set directly in the analysis, so the cases depend on the comparison and not on how the
    // reader derives addresses.
    message.analysis.from_address = parse_address("1:234/56.7");
    message.analysis.to_address = parse_address("2:5020/100");
    // The sender has point 7 and the recipient none. FROMADR 1:234/56 therefore fails on point 0
    // against 7, while the 3D form accepts it; 1:234/57.7 fails even there, because the node
    // differs.
    expect_cases({
        {Command::FROMADR, "1:234/56", false},
        {Command::FROMADR3D, "1:234/56", true},
        {Command::FROMADR, "1:234/56.7", true},
        {Command::FROMADR3D, "1:234/57.7", false},
        {Command::TOADR, "1:1/1 2:5020/100", true},
        {Command::TOADR, "2:5020/100@fidonet", true},
        {Command::TOADR, "2:5020/100.1", false},
        {Command::TOADR3D, "2:5020/100.1", true},
        {Command::TOADR, "", false},
        {Command::TOADR, "5020/100", false},  // a zone only
    });
}

TEST_F(ConditionTest, NumberListsCompareTheWholeValue) {
    open_message();
    message.analysis.from_address = parse_address("1:234/56.7");
    message.analysis.to_address = parse_address("2:5020/100");
    // The recipient has no point, so its point field is 0 and both "0" and "abc" match it. An
    // empty list matches nothing, not even a zero field.
    expect_cases({
        {Command::TOZONE, "2", true},
        {Command::TONET, "1 5020", true},
        {Command::TONODE, "100", true},
        {Command::TOPOINT, "0", true},
        {Command::TOPOINT, "abc", true},
        {Command::TONET, "-1", false},
        {Command::TONET, "70556", false},  // 5020 + 65536
        {Command::FROMZONE, "1", true},
        {Command::FROMNET, "234", true},
        {Command::FROMNODE, "57 58", false},
        {Command::FROMPOINT, "7", true},
        {Command::FROMPOINT, "", false},
    });
    // 65535 is what -1 would become if it were cut to 16 bits, so this field value tells a full
    // comparison from a narrowed one.
    message.analysis.to_address.net = 65535;
    expect_cases({{Command::TONET, "-1", false}, {Command::TONET, "65535", true}});
}

TEST_F(ConditionTest, ReaderFlags) {
    open_message();
    // The lambdas below capture nothing, which lets them convert to this plain function pointer.
    struct FlagCase {
        Command command;
        void (*set)(MessageState&);
    };
    const FlagCase cases[] = {
        {Command::LOOP, [](MessageState& m) { m.analysis.loop = true; }},
        {Command::DUPE, [](MessageState& m) { m.analysis.duplicate = true; }},
        {Command::VIA, [](MessageState& m) { m.analysis.has_via = true; }},
        {Command::INTL, [](MessageState& m) { m.analysis.intl_dest_text = "2:5020/100"; }},
        {Command::MSGID, [](MessageState& m) { m.analysis.msgid_text = "1:234/56"; }},
        {Command::EMPTY, [](MessageState& m) { m.analysis.no_text = true; }},
    };
    // EMPTY is true when `no_text` is set, so it is cleared for the first loop, which expects
    // false from all six commands.
    message.analysis.no_text = false;
    for (const FlagCase& c : cases)
        EXPECT_FALSE(test(c.command)) << keyword_of(c.command);
    // Flags set in earlier rounds stay on. What ties a command to its own flag is the first loop,
    // where it was false, together with the change made just before it is asked again.
    for (const FlagCase& c : cases) {
        c.set(message);
        EXPECT_TRUE(test(c.command)) << keyword_of(c.command);
    }
}

// The comparison is strict: with a threshold of 3, three are not enough and four are. The pair
// 65535 and 65535 would turn true if the test were written as count >= threshold + 1 in 16 bits,
// where the sum wraps to 0.
TEST_F(ConditionTest, UueCountMustExceedTheThreshold) {
    open_message();
    struct UueCase {
        uint16_t threshold;
        uint16_t count;
        bool expected;
    };
    for (const UueCase c : {UueCase{0, 0, false}, UueCase{0, 1, true}, UueCase{3, 3, false},
                            UueCase{3, 4, true}, UueCase{65535, 65535, false}}) {
        tracker.config.record.uue_threshold = c.threshold;
        message.analysis.uue_count = c.count;
        EXPECT_EQ(test(Command::UUE), c.expected) << c.threshold << " " << c.count;
    }
}

TEST_F(ConditionTest, ListedLooksUpZoneNetAndNode) {
    open_message();
    // The index holds a single node, 2:5020/100. The recipient 2:5020/100.5 still counts as
    // listed, since its point is not looked up.
    tracker.config.index = NodeIndex({IndexRecord{2, 5020, 100, 0}});
    message.analysis.from_address = parse_address("1:234/56.7");
    message.analysis.to_address = parse_address("2:5020/100.5");
    EXPECT_TRUE(test(Command::TOLISTED));
    EXPECT_FALSE(test(Command::FROMLISTED));
    message.analysis.from_address = parse_address("2:5020/100");
    EXPECT_TRUE(test(Command::FROMLISTED));
}

// Written out again here rather than taken from the shared table, so that a
// wrong row there shows.
const std::pair<Command, uint16_t> kAttributeBits[] = {
    {Command::PVT, 0x0001}, {Command::CRA, 0x0002}, {Command::RCV, 0x0004}, {Command::SNT, 0x0008},
    {Command::ATT, 0x0010}, {Command::TRS, 0x0020}, {Command::ORP, 0x0040}, {Command::K_S, 0x0080},
    {Command::LOC, 0x0100}, {Command::HLD, 0x0200}, {Command::FRQ, 0x0800}, {Command::RRQ, 0x1000},
    {Command::RRC, 0x2000}, {Command::ARQ, 0x4000}, {Command::URQ, 0x8000},
};

TEST_F(ConditionTest, EachAttributeTestsItsOwnBit) {
    open_message();
    for (const auto& [command, bit] : kAttributeBits) {
        // With a single bit on, only its own command may answer true; this catches a mask that is
        // wrong or too wide.
        message.file.header().attributes = bit;
        for (const auto& [other, other_bit] : kAttributeBits)
            EXPECT_EQ(test(other), other == command) << keyword_of(other) << " with " << bit;
        // The reverse pattern has all bits on but this one. The cast is needed because ~ works on
        // int and would give a value wider than the field.
        message.file.header().attributes = static_cast<uint16_t>(~bit);
        EXPECT_FALSE(test(command)) << keyword_of(command);
    }
    // 0x0400 is the one bit of the sixteen without a row above, so no command may answer to it.
    message.file.header().attributes = 0x0400;
    for (const auto& [command, bit] : kAttributeBits)
        EXPECT_FALSE(test(command)) << keyword_of(command);
}

// These words are read from the analysis, not from the attribute bits of the header. One flag at a
// time is set, so two words sharing a flag would show.
TEST_F(ConditionTest, EachFlagsWordTestsItsOwnFlag) {
    open_message();
    const std::pair<Command, uint16_t> words[] = {
        {Command::ZON, kFlagZON}, {Command::DIR, kFlagDIR}, {Command::LOK, kFlagLOK},
        {Command::KFS, kFlagKFS}, {Command::CFM, kFlagCFM}, {Command::XMA, kFlagXMA},
        {Command::IMM, kFlagIMM}, {Command::TFS, kFlagTFS}, {Command::A_S, kFlagAS},
        {Command::HUB, kFlagHUB},
    };
    for (const auto& [command, flag] : words) {
        message.analysis.flags = flag;
        for (const auto& [other, other_flag] : words)
            EXPECT_EQ(test(other), other == command) << keyword_of(other);
    }
}

// Adds nothing to the fixture; it gives the body searches a test suite name of their own.
class InbodyTest : public ConditionTest {};

TEST_F(InbodyTest, SearchesTheWholeBody) {
    // 250 bytes of text, then a word across byte 254, where a reader with a
    // line buffer of 255 bytes would cut it; a line feed ends nothing
    // either. A zero byte ends what is searched of its piece, up to the next
    // line feed.
    const std::string body = "\x01MSGID: 1:234/56 1\r" + std::string(231, 'a') + "SPLITWORD" +
                             "zzz\nnext piece\r" + std::string("\0after zero\n", 12) + "tail";
    // The first line takes 19 bytes, and 19 + 231 = 250. "SPLI" thus fills bytes 250 to 253 and
    // "TWORD" begins the next piece at 254. The assertion stops the test if an edit to the body
    // moves the word off that cut.
    ASSERT_EQ(body.find("SPLITWORD"), 250u);
    open_message(body);
    expect_cases({
        {Command::INBODY, "MSGID: 1:234", true},
        {Command::INBODY, "SPLITWORD", true},
        {Command::INBODY, "SPLI", true},
        {Command::INBODY, "TWORD", true},
        {Command::INBODY, "zzz\nnext", true},
        {Command::INBODY, "next piece", true},
        {Command::INBODY, "NEXT PIECE", false},
        {Command::INBODY, "after zero", false},
        {Command::INBODY, "piece\r", true},
        {Command::INBODY, "tail", true},
        {Command::INBODY, "", true},
        {Command::INBODY, "tailx", false},
        {Command::INBODY, "Sysop", false},  // the header is not searched
    });
    // The same open message is searched again, now with both the wanted text and the body folded.
    run.case_insensitive = true;
    expect_cases({{Command::INBODY, "NEXT piece", true},
                  {Command::INBODY, "msgid:", true},
                  {Command::INBODY, "splitWORD", true}});
}

// The file is read in pieces of 64 KiB: a text that a piece boundary cuts
// is found all the same, and one that only the boundary would make is not.
TEST_F(InbodyTest, FindsATextThatAPieceBoundaryCuts) {
    // The word starts 4 bytes before the 64 KiB mark, at 65532, which is 258 times 254. It
    // therefore begins a 254-byte piece, and only the 64 KiB mark cuts it, into "Boun" and "dary".
    const size_t boundary = 64 * 1024;
    const std::string body =
        std::string(boundary - 4, '.') + "Bound" + "ary" + std::string(boundary, '.') + "End";
    ASSERT_EQ(body.substr(boundary - 4, 4), "Boun");
    open_message(body);
    expect_cases({
        {Command::INBODY, "Boundary", true},
        {Command::INBODY, "oundar", true},
        {Command::INBODY, "BOUNDARY", false},
        {Command::INBODY, "..End", true},
        {Command::INBODY, "Boun.", false},
        {Command::INBODY, "ary.", true},
    });
    run.case_insensitive = true;
    expect_cases({{Command::INBODY, "BOUNDARY", true}, {Command::INBODY, "end", true}});
}

// A piece is a line up to its line feed, or 254 bytes: its zero byte hides
// the rest of it, never what the next piece holds.
TEST_F(InbodyTest, AZeroByteHidesTheRestOfItsPieceOnly) {
    // The body is a std::string built with an explicit length, because a zero byte would end a
    // plain literal: "hi", the zero and "SECRET" make 9 bytes.
    struct Case {
        const char* what;
        std::string body;
        const char* text;
        bool found;
    };
    // 2 + 1 + 251 = 254 bytes, exactly one piece without a line feed. Text appended to it starts a
    // new piece and is searched again, while the x bytes stay hidden.
    const std::string full_piece = "hi" + std::string(1, '\0') + std::string(251, 'x');
    const Case cases[] = {
        {"behind the body's NUL", std::string("hi\0SECRET", 9), "SECRET", false},
        {"before it", std::string("hi\0SECRET", 9), "hi", true},
        {"nothing joined across it", std::string("hi\0SECRET", 9), "hiS", false},
        {"after the next line feed", std::string("hi\0x\nSECRET", 11), "SECRET", true},
        {"in the piece after 254 bytes", full_piece + "SECRET", "SECRET", true},
        {"still in the 254 bytes", full_piece + "SECRET", "xx", false},
        {"a zero byte first", std::string("\0SECRET", 7), "SECRET", false},
        {"the empty text", std::string("\0SECRET", 7), "", true},
    };
    for (const Case& c : cases) {
        open_message(c.body);
        // Starting from the opposite result makes a command that stores nothing fail its case.
        run.current_result = !c.found;
        run_command(Command::INBODY, c.text);
        EXPECT_EQ(run.current_result, c.found) << c.what;
    }
}

// The boundary is between no byte and one byte after the header. Even a lone zero byte will do,
// although a search for any other text would stop in front of it.
TEST_F(InbodyTest, EmptyTextNeedsOneByteOfBody) {
    open_message("");
    expect_cases({{Command::INBODY, "", false}});
    open_message(std::string(1, '\0'));
    expect_cases({{Command::INBODY, "", true}});
}

TEST_F(ConditionTest, MessageSizeCountsTheHeader) {
    // With an empty body the file is the 190-byte header alone, so 190 < 191 holds and 190 < 190
    // does not.
    open_message("");
    expect_cases({
        {Command::MSGSIZE, "191", true},
        {Command::MSGSIZE, "190", false},
        {Command::MSGSIZE, "0", false},
        {Command::MSGSIZE, "-5", false},
        {Command::MSGSIZE, "4294967396", true},  // held at the limit, not wrapped to 100
    });
    // 190 + 810 = 1000 bytes, so again only a limit above the size gives true.
    open_message(std::string(810, 'x'));
    expect_cases({{Command::MSGSIZE, "1000", false}, {Command::MSGSIZE, "1001", true}});
}

TEST_F(ConditionTest, BodyTestsOnAClosedMessageLogAndKeepTheResults) {
    open_message();
    close_message();
    for (Command command : {Command::INBODY, Command::MSGSIZE}) {
        // The two results start out different, so a stored answer would show in one of them: even
        // a false one would move false into the saved result.
        run.current_result = false;
        run.saved_result = true;
        run_command(command, "999999");
        EXPECT_FALSE(run.current_result);
        EXPECT_TRUE(run.saved_result);
    }
    // Two commands were tried, so the line is expected twice.
    const std::string gone = logged('!', "Message file does not exist");
    EXPECT_EQ(log_lines(), (std::vector<std::string>{gone, gone}));
}

// A read error while the message was taken up: INBODY cannot tell, and
// says so rather than answering "not found"; the size needs no reading.
TEST_F(ConditionTest, UnreadableBodyIsReportedNotTakenForFalse) {
    fs.only_paths_containing(".msg");
    // Armed before the message is opened, because the read that has to fail happens while it is
    // taken up.
    fs.fail_nth(testkit::FsOp::read, 1);
    open_message();
    // Only one read was made to fail, yet the second INBODY reports it too: the body stays
    // unreadable for this message.
    for (int i = 0; i < 2; ++i) {
        run.current_result = true;
        run.saved_result = false;
        run_command(Command::INBODY, "Hello");
        EXPECT_TRUE(run.current_result);
        EXPECT_FALSE(run.saved_result);
    }
    const std::string unreadable = logged('!', "Can't read message file");
    EXPECT_EQ(log_lines(), (std::vector<std::string>{unreadable, unreadable}));
    EXPECT_TRUE(test(Command::MSGSIZE, "197"));
}

// Lays out one file inside the attach directory and one outside it, so that a test can tell where
// a name was looked up.
class FileConditionTest : public ConditionTest {
protected:
    FileConditionTest() {
        node.write("files/A.ZIP", "zip");
        node.write("other/B.TXT", "txt");
        tracker.config.record.attach_dir = node.file("files");
    }
    void expect_attach(const std::string& subject, bool expected) {
        // Changed in the open header, so many subjects can be tried without writing the message
        // again.
        message.file.header().subject = subject;
        run.current_result = !expected;
        EXPECT_EQ(test(Command::EXISTATTACH), expected) << "'" << subject << "'";
    }
};

// All names in the subject must exist, in whichever order the missing one comes. A subject without
// names has nothing missing and gives true. Bare names are looked up in the attach directory, full
// paths as written.
TEST_F(FileConditionTest, AttachesNamedInTheSubject) {
    open_message();
    expect_attach("", true);
    expect_attach("   ", true);
    expect_attach("A.ZIP", true);
    expect_attach("A.ZIP   " + node.file("other/B.TXT"), true);
    expect_attach("A.ZIP MISSING.ZIP", false);
    expect_attach("MISSING.ZIP A.ZIP", false);
    expect_attach("B.TXT", false);  // not in the attach directory
    expect_attach("*.ZIP", true);
    expect_attach("C:\\OUT\\A.ZIP", false);  // a drive: taken as written
    // The directory may be configured with or without its closing slash.
    tracker.config.record.attach_dir = node.file("files") + "/";
    expect_attach("A.ZIP", true);
    // Without an attach directory the bare name is no longer found, but a full path still is.
    tracker.config.record.attach_dir = "";
    expect_attach("A.ZIP", false);
    expect_attach(node.file("files/A.ZIP"), true);
}

// Unlike EXISTATTACH, an empty argument is false here: there is no file that it names.
TEST_F(FileConditionTest, ExistFileTakesANameOrAPattern) {
    open_message();
    expect_cases({
        {Command::EXISTFILE, node.file("other/B.TXT"), true},
        {Command::EXISTFILE, node.file("other/*.TXT"), true},
        {Command::EXISTFILE, node.file("other/*.ZIP"), false},
        {Command::EXISTFILE, node.file("other/C.TXT"), false},
        {Command::EXISTFILE, "", false},
    });
}

TEST_F(ConditionTest, TimeOfTheRun) {
    open_message();
    // The time comes from the run and not from the clock, so fixed values make the cases
    // repeatable.
    run.time.hour = 17;
    run.time.minute = 30;
    run.time.second = 0;
    // True when the time is past the number: 17 > 16 holds, 17 > 17 does not. "x" counts as 0, and
    // -1 lets even second 0 pass.
    expect_cases({
        {Command::HOUR, "16", true},
        {Command::HOUR, "17", false},
        {Command::HOUR, "23", false},
        {Command::HOUR, "x", true},
        {Command::HOUR, "4294967297", false},  // held at the limit, not wrapped to 1
        {Command::MINUTE, "29", true},
        {Command::MINUTE, "30", false},
        {Command::SECOND, "0", false},
        {Command::SECOND, "-1", true},
    });
    // In the last hour of the day HOUR 23 is still false, so a script can use it as a condition
    // that no hour meets.
    run.time.hour = 23;
    expect_cases({{Command::HOUR, "23", false}, {Command::HOUR, "22", true}});
}

}  // namespace

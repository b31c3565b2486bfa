/*
 * Runs header-editing commands on a message file held in memory and compares three things: the
 * header of the open message, the bytes in the file and the log. A test fills the fixture's
 * `header`, open_message writes and opens it, and run_command then edits the separate copy in
 * message.file. `header` doesn't follow those edits, so it still serves as the original to compare
 * with. Text and attribute actions have to bring the file in line with the open header and leave
 * the body alone, while the zone actions may touch only the analysis.
 */
#include <gtest/gtest.h>

#include "common/address.h"
#include "platform/byte_fields.h"
#include "tracker/script/handler_test_fixture.h"
#include "tracker/script/script_test_handlers.h"

namespace {

using stored_message::kAttributes;
using stored_message::kHeaderSize;

// Holds a control line as well as text, so a rewrite that disturbs either shows up. The escape
// \x01 ends before the V, which is no hex digit.
const std::string kBody = "Line one\r\x01Via 2:5020/100\r";

class HeaderActionTest : public HandlerTest {
protected:
    // What the script commands keep for the run.
    ScriptMemory script_memory;

    // Replaces the handlers the base class filled in. script_memory is already constructed when
    // this body runs, so it can be handed over here.
    HeaderActionTest() { handlers = script_test_handlers(compose, delivery, script_memory); }

    // Takes the two bytes straight from the file, without the header decoder, so a test sees what
    // was really written. The file must already hold a whole header, as open_message leaves it.
    uint16_t attributes_on_disk() const {
        const std::string file = message_on_disk();
        return platform::get_u16(reinterpret_cast<const unsigned char*>(file.data()) + kAttributes);
    }
    // The file as the in-memory header and the untouched body make it.
    void expect_file_matches_memory() const {
        // Compares the whole file, so it catches a header left unwritten as well as a damaged
        // body. It fits only tests that stored kBody as the body.
        EXPECT_EQ(message_on_disk(), encode_message_header(message.file.header()) + kBody);
    }
};

// One attribute bit with the two actions that change it and the name their log lines give it.
struct AttributePair {
    Command set;
    Command clear;
    uint16_t mask;
    const char* name;
};

// Each mask is a single bit, and 0x0400 is in no row, which leaves it free as the bystander bit in
// the test below.
const AttributePair kAttributePairs[] = {
    {Command::SETPVT, Command::CLEARPVT, 0x0001, "PVT"},
    {Command::SETCRA, Command::CLEARCRA, 0x0002, "CRA"},
    {Command::SETRCV, Command::CLEARRCV, 0x0004, "RCV"},
    {Command::SETSNT, Command::CLEARSNT, 0x0008, "SNT"},
    {Command::SETATT, Command::CLEARATT, 0x0010, "ATT"},
    {Command::SETTRS, Command::CLEARTRS, 0x0020, "TRS"},
    {Command::SETORP, Command::CLEARORP, 0x0040, "ORP"},
    {Command::SETK_S, Command::CLEARK_S, 0x0080, "K/S"},
    {Command::SETLOC, Command::CLEARLOC, 0x0100, "LOC"},
    {Command::SETHLD, Command::CLEARHLD, 0x0200, "HLD"},
    {Command::SETFRQ, Command::CLEARFRQ, 0x0800, "FRQ"},
    {Command::SETRRQ, Command::CLEARRRQ, 0x1000, "RRQ"},
    {Command::SETRRC, Command::CLEARRRC, 0x2000, "RRC"},
    {Command::SETARQ, Command::CLEARARQ, 0x4000, "ARQ"},
    {Command::SETURQ, Command::CLEARURQ, 0x8000, "URQ"},
};

TEST_F(HeaderActionTest, EachAttributeActionChangesOnlyItsBitOnDisk) {
    open_message(kBody);
    std::vector<std::string> expected_log;
    for (const AttributePair& p : kAttributePairs) {
        // Starts from a bit that no action owns, so a SET that overwrites instead of adding is
        // caught: SETPVT must give 0x0401. The assignment changes memory only; the command brings
        // the file up to date.
        message.file.header().attributes = 0x0400;
        run_command(p.set, "");
        EXPECT_EQ(message.file.header().attributes, 0x0400 | p.mask) << p.name;
        EXPECT_EQ(attributes_on_disk(), 0x0400 | p.mask) << p.name;
        expected_log.push_back(logged('#', std::string("Seting ") + p.name + " Flag"));

        // With all bits on, a CLEAR that takes away more than its own shows: CLEARPVT must leave
        // 0xFFFE.
        message.file.header().attributes = 0xFFFF;
        run_command(p.clear, "");
        EXPECT_EQ(message.file.header().attributes, 0xFFFF & ~p.mask) << p.name;
        EXPECT_EQ(attributes_on_disk(), 0xFFFF & ~p.mask) << p.name;
        expected_log.push_back(logged('#', std::string("Cleaning ") + p.name + " Flag"));
    }
    expect_file_matches_memory();
    EXPECT_EQ(log_lines(), expected_log);
}

// A name that fills its 36 bytes has no terminator; it is read whole. A
// SET action leaves its field as text and NUL fill, also when the text is
// the old one and bytes of an older text lay behind its terminator.
TEST_F(HeaderActionTest, FullWidthTextsAreReadWholeAndSetTextsLeaveTheFieldClean) {
    std::string bytes = encode_message_header(header) + kBody;
    bytes.replace(stored_message::kFromName, 36, std::string(36, 'A'));
    // The length 12 is needed because a string built from the bare literal would stop at the NUL.
    // Both replacements are as long as what they replace, so the later fields keep their offsets.
    bytes.replace(stored_message::kSubject, 12, std::string("Old\0old tail", 12));
    node.write(kMessageName, bytes);
    // Opened directly, since open_message would encode `header` again and lose the bytes patched
    // in above.
    ASSERT_TRUE(message.file.open(fs, tracker.message_path));
    EXPECT_TRUE(test(Command::FROMNAME, std::string(36, 'A')));
    EXPECT_EQ(message.file.header().from_name.size(), 36u);

    run_command(Command::SETSUBJ, "Old");
    const std::string file = message_on_disk();
    // Three letters and 69 NULs fill the 72-byte field, so nothing of "old tail" is left.
    EXPECT_EQ(file.substr(stored_message::kSubject, 72), "Old" + std::string(69, '\0'));
    // The rewrite for the subject must also carry the sender's name through at its full 36 bytes,
    // without cutting it to make room for a terminator.
    EXPECT_EQ(file.substr(stored_message::kFromName, 36), std::string(36, 'A'));
}

TEST_F(HeaderActionTest, SettingASetBitStillRewritesTheWholeHeader) {
    header.attributes = 0x0001;
    open_message(kBody);
    message.file.header().to_name = "Changed Earlier";  // goes along with the rewrite
    // The two results get opposite values, so an action that sets either one or copies one to the
    // other is noticed.
    run.current_result = false;
    run.saved_result = true;
    run_command(Command::SETPVT, "");
    expect_file_matches_memory();
    EXPECT_EQ(message.file.header().attributes, 0x0001);
    EXPECT_EQ(log_lines(), std::vector<std::string>{logged('#', "Seting PVT Flag")});
    EXPECT_FALSE(run.current_result) << "actions leave the results alone";
    EXPECT_TRUE(run.saved_result);
}

// A program the script started may have changed the header on disk. An
// edit that changes nothing in memory still puts the scripts' header back.
TEST_F(HeaderActionTest, AnEditThatChangesNothingStillWritesTheHeader) {
    header.attributes = stored_message::kPrivate;
    // Each command asks for what `header` already holds: the private bit is on, the crash bit is
    // off, the texts are equal and the subject has no path to strip.
    const struct {
        Command command;
        const char* arguments;
    } cases[] = {
        {Command::SETPVT, ""},
        {Command::CLEARCRA, ""},
        {Command::SETSUBJ, "Hello World"},
        {Command::SETFROMNAME, "John Doe"},
        {Command::SETTONAME, "Sysop"},
        {Command::STRIPPATH, ""},
    };
    for (const auto& c : cases) {
        // Writes the original file again, so each case starts clean of the one before.
        open_message(kBody);
        StoredMessageHeader changed = header;
        changed.subject = "Changed by a program";
        changed.from_name = "Someone Else";
        changed.attributes = stored_message::kCrash;
        // Changes the file behind the open message, whose header in memory keeps the old values.
        node.write(kMessageName, encode_message_header(changed) + kBody);
        run_command(c.command, c.arguments);
        expect_file_matches_memory();
        // The check before this one would also pass if the action had taken the program's header
        // into memory. Comparing with the fixture's `header` rules that out.
        EXPECT_EQ(message_on_disk(), encode_message_header(header) + kBody)
            << keyword_of(c.command);
    }
}

// The attribute tests must read the open message's header, since `header` keeps PVT set
// throughout.
TEST_F(HeaderActionTest, AttributeTestsSeeTheEditsOfTheRun) {
    header.attributes = 0x0001;
    open_message(kBody);
    EXPECT_TRUE(test(Command::PVT));
    run_command(Command::CLEARPVT, "");
    EXPECT_FALSE(test(Command::PVT));
    run_command(Command::SETK_S, "");
    EXPECT_TRUE(test(Command::K_S));
}

TEST_F(HeaderActionTest, HeaderTextsAreReplacedAndLogged) {
    open_message(kBody);
    // The two blanks must survive: the rest of the line is one text, not a list of words.
    run_command(Command::SETSUBJ, "New  subject here");
    run_command(Command::SETFROMNAME, "Jane Roe");
    run_command(Command::SETTONAME, "");
    EXPECT_EQ(message.file.header().subject, "New  subject here");
    EXPECT_EQ(message.file.header().from_name, "Jane Roe");
    EXPECT_EQ(message.file.header().to_name, "");
    expect_file_matches_memory();
    // An empty argument is a valid text that blanks the field; the addressee's name takes bytes 36
    // to 71.
    EXPECT_EQ(message_on_disk().substr(36, 36), std::string(36, '\0'));
    EXPECT_EQ(log_lines(),
              (std::vector<std::string>{logged('#', "Seting Subject : New  subject here"),
                                        logged('#', "Seting From Name : Jane Roe"),
                                        logged('#', "Seting TO Name : ")}));
    EXPECT_TRUE(test(Command::SUBJ, "New  subject here"));
}

// A SET action keeps the last byte of a field for the NUL, so a subject holds 71 characters and a
// name 35. The 36 characters given to SETTONAME are the smallest excess.
TEST_F(HeaderActionTest, LongTextsAreCutToTheirFields) {
    open_message(kBody);
    const std::string disk_before = message_on_disk();
    run_command(Command::SETSUBJ, std::string(80, 's'));
    run_command(Command::SETFROMNAME, std::string(40, 'f'));
    run_command(Command::SETTONAME, std::string(36, 't'));
    EXPECT_EQ(message.file.header().subject, std::string(71, 's'));
    EXPECT_EQ(message.file.header().from_name, std::string(35, 'f'));
    EXPECT_EQ(message.file.header().to_name, std::string(35, 't'));
    const std::string disk = message_on_disk();
    EXPECT_EQ(disk.substr(0, 36), std::string(35, 'f') + '\0');
    EXPECT_EQ(disk.substr(36, 36), std::string(35, 't') + '\0');
    EXPECT_EQ(disk.substr(72, 72), std::string(71, 's') + '\0');
    EXPECT_EQ(disk.substr(144), disk_before.substr(144)) << "the fields after them are untouched";
    // The log shows the text as cut, not the 80 characters asked for.
    EXPECT_EQ(log_lines().front(), logged('#', "Seting Subject : " + std::string(71, 's')));
}

// Words are split at runs of blanks and joined again with one. A word that ends in a backslash
// strips to nothing: at the front it leaves no blank, but between two others both separators stay,
// hence the two blanks in "x  y".
TEST_F(HeaderActionTest, StripPathLeavesTheBareFileNames) {
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\OUT\\A.ZIP D:\\IN\\SUB\\B.TXT", "A.ZIP B.TXT"},
        {"a.zip   b.zip  c", "a.zip b.zip c"},
        {"/var/spool/file.tar.gz", "file.tar.gz"},
        {"C:README", "README"},
        {"C:\\DIR\\ x", "x"},
        {"x C:\\DIR\\ y", "x  y"},
        {"", ""},
    };
    for (const auto& [subject, stripped] : cases) {
        header.subject = subject;
        open_message(kBody);
        run_command(Command::STRIPPATH, "");
        EXPECT_EQ(message.file.header().subject, stripped) << subject;
        expect_file_matches_memory();
    }
    // Unlike the SET actions, a successful STRIPPATH logs nothing.
    EXPECT_EQ(log_lines(), std::vector<std::string>{});
}

TEST_F(HeaderActionTest, ClosedMessageIsLeftAlone) {
    header.attributes = 0x0001;
    open_message(kBody);
    close_message();
    const std::string disk_before = message_on_disk();
    // PVT starts set and CRA clear, and the argument differs from both texts, so these edits would
    // show if they were carried out.
    for (Command command : {Command::CLEARPVT, Command::SETCRA, Command::SETSUBJ,
                            Command::SETTONAME, Command::STRIPPATH})
        run_command(command, "C:\\X\\new.txt");
    EXPECT_EQ(message_on_disk(), disk_before);
    // The refusal must come before the edit, as the header can still be read in memory after the
    // close.
    EXPECT_EQ(message.file.header().attributes, 0x0001);
    EXPECT_EQ(message.file.header().subject, "Hello World");
    EXPECT_EQ(message.file.header().to_name, "Sysop");
    EXPECT_EQ(log_lines(), std::vector<std::string>(5, logged('!', "Message file does not exist")));
}

TEST_F(HeaderActionTest, FailedHeaderWriteIsReportedNotLoggedAsDone) {
    open_message(kBody);
    // Confines the fault to the message file, so the log can still be written.
    fs.only_paths_containing(".msg");
    for (Command command : {Command::SETPVT, Command::SETSUBJ, Command::STRIPPATH}) {
        // Armed again in every round, so that each command meets its own failed write.
        fs.fail_nth(testkit::FsOp::write, 1);
        run_command(command, "New");
    }
    const std::string failed = logged('!', "Can't write message header: Input/output error");
    EXPECT_EQ(log_lines(), (std::vector<std::string>{failed, failed, failed}));
    EXPECT_EQ(message_on_disk(), encode_message_header(header) + kBody);

    // No fault is armed for this command. The failed SETPVT left 0x0001 in memory, and adding
    // 0x0002 gives the 0x0003 expected on disk.
    run_command(Command::SETCRA, "");
    expect_file_matches_memory();  // the next rewrite carries the earlier edits along
    EXPECT_EQ(attributes_on_disk(), 0x0003);
}

TEST_F(HeaderActionTest, ZoneActionsChangeOnlyTheAnalysis) {
    open_message(kBody);
    const std::string disk_before = message_on_disk();
    // Address and text are filled in by hand and must agree, because a zone action has to change
    // both.
    message.analysis.to_address = parse_address("1:234/56.7");
    message.analysis.destination_text = "1:234/56.7";
    message.analysis.from_address = parse_address("2:5020/100");
    message.analysis.origin_text = "2:5020/100";

    run_command(Command::SETTOZONE, "2");
    EXPECT_EQ(message.analysis.to_address, parse_address("2:234/56.7"));
    EXPECT_EQ(message.analysis.destination_text, "2:234/56.7");
    EXPECT_TRUE(test(Command::TOZONE, "2"));

    run_command(Command::SETFROMZONE, "3");
    EXPECT_EQ(message.analysis.origin_text, "3:5020/100");
    EXPECT_TRUE(test(Command::FROMZONE, "3"));
    EXPECT_TRUE(test(Command::FROMADR, "3:5020/100"));

    // A word that is no number counts as zone 0.
    run_command(Command::SETFROMZONE, "zone");
    EXPECT_EQ(message.analysis.origin_text, "0:5020/100");
    // The zone is kept in 16 bits, so 70000 wraps round to 70000 - 65536 = 4464.
    run_command(Command::SETTOZONE, "70000");
    EXPECT_EQ(message.analysis.destination_text, "4464:234/56.7");

    EXPECT_EQ(message_on_disk(), disk_before);
    EXPECT_EQ(log_lines(), std::vector<std::string>{});
}

}  // namespace

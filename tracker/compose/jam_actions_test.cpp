// WRITETOJAMECHO as the runner calls it: the bytes of the base files after
// one and two postings, an existing base, the failures the command reports,
// and failed writes at every point of a posting.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "formats/jam_format.h"
#include "platform/byte_fields.h"
#include "testing/fault_file_system.h"
#include "testing/file_system_wrapper.h"
#include "testing/memory_node.h"
#include "tests/support/tracker_fixture.h"
#include "tracker/compose/compose_test_handlers.h"
#include "tracker/state/command_handlers.h"

namespace {

using Lines = std::vector<std::string>;

// 1 March 2003, 00:00:00; the clock's local time is UTC.
constexpr uint32_t kNow = 1046476800;

// Starts with a line end of its own, so a template that ends in one leaves an empty line before
// the tear line.
const std::string kTear =
    "\r--- Vorelin 3.10.Beta1/Win32 netmail tracker for FidoNet-technology networks";
// Ends at the open parenthesis; the expected texts add the origin address and the closing one.
const std::string kOriginStart =
    "\r * Origin: Vorelin 3.10.Beta1/Win32 netmail tracker for FidoNet-technology networks (";

// Low byte first: 0x1234 gives the bytes 34 12.
std::string u16(uint16_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// Low half first, so 1024 gives the bytes 00 04 00 00.
std::string u32(uint32_t v) {
    return u16(static_cast<uint16_t>(v & 0xFFFF)) + u16(static_cast<uint16_t>(v >> 16));
}

// The length is given because the literal holds a NUL; without it the string would end after three
// characters.
const std::string kJam("JAM\0", 4);

// Six fields of four bytes, the signature included, and 1000 reserved bytes make 1024, the offset
// of the first message header in a new base.
std::string base_header(uint32_t created, uint32_t modifications, uint32_t active,
                        uint32_t first_number = 1) {
    return kJam + u32(created) + u32(modifications) + u32(active) + u32(0xFFFFFFFF) +
           u32(first_number) + std::string(1000, '\0');
}

// Eight bytes of id and length, then the data without a closing NUL.
std::string subfield(uint16_t id, const std::string& data) {
    return u16(id) + u16(0) + u32(static_cast<uint32_t>(data.size())) + data;
}

// The values a test expects to find in one message; the other fields of the record are passed to
// message_record() or fixed there.
struct Posted {
    std::string from_address, from_name, to_name, subject;
    uint32_t serial;
};

std::string subfields(const Posted& p) {
    // Eight hexadecimal digits and the closing NUL.
    char serial[9];
    std::snprintf(serial, sizeof serial, "%08x", p.serial);
    // The files are compared byte by byte, so the order of the subfields counts as well: 0, 2, 3,
    // 6, 4.
    return subfield(0, p.from_address) + subfield(2, p.from_name) + subfield(3, p.to_name) +
           subfield(6, p.subject) + subfield(4, p.from_address + " " + serial);
}

// Message header and subfields as a reader must find them.
std::string message_record(const Posted& p, uint32_t date, uint32_t number, uint32_t text_offset,
                           uint32_t text_length) {
    // Built first because the header carries their total length.
    const std::string subs = subfields(p);
    // The fixed part is 76 bytes long and the subfields follow it directly. The date stands in it
    // twice.
    return kJam + u16(1) + u16(0) + u32(static_cast<uint32_t>(subs.size())) + u32(0) +
           u32(0xFFFFFFFF) + u32(0xFFFFFFFF) + u32(0) + u32(0) + u32(0) + u32(date) + u32(date) +
           u32(0) + u32(number) + u32(0x01000001) + u32(0) + u32(text_offset) + u32(text_length) +
           u32(0xFFFFFFFF) + u32(0) + subs;
}

// Eight bytes: a filler where no hash of the recipient is given, then the offset of the message
// header in the .jhr file.
std::string index_record(uint32_t header_offset) {
    return u32(0xFFFFFFFF) + u32(header_offset);
}

// Passes everything through, but gives the temporary file, once it is
// opened for reading, a size no buffer can hold.
class OversizedTemporaryFile final : public testkit::FileSystemWrapper {
public:
    using FileSystemWrapper::FileSystemWrapper;
    // Off by default, so that only the test that sets it sees the false size.
    bool enabled = false;

    platform::Result<std::unique_ptr<platform::File>> open(const std::string& path,
                                                           platform::OpenMode mode) override {
        auto file = base().open(path, mode);
        if (!enabled || !file || path != "vorelin.tmp" || mode != platform::OpenMode::read_regular)
            return file;
        return std::make_unique<Huge>(std::move(file));
    }

private:
    struct Huge final : platform::File {
        explicit Huge(std::unique_ptr<platform::File> f) : file(std::move(f)) {}
        platform::Result<size_t> read(void* buffer, size_t size) override {
            return file->read(buffer, size);
        }
        platform::Status write(const void* data, size_t size) override {
            return file->write(data, size);
        }
        platform::Status seek(uint64_t offset) override { return file->seek(offset); }
        platform::Result<uint64_t> size() override { return std::numeric_limits<uint64_t>::max(); }
        platform::Status truncate(uint64_t size) override { return file->truncate(size); }
        platform::Status flush() override { return file->flush(); }
        platform::Status close() override { return file->close(); }
        platform::Status lock_exclusively() override { return file->lock_exclusively(); }
        platform::Result<platform::FileInfo> status() override { return file->status(); }
        std::unique_ptr<platform::File> file;
    };
};

// A node whose temporary file can be made too big to read.
struct NodeWithOversizedTemporary : testkit::MemoryNode {
    OversizedTemporaryFile sized{fs};
    platform::FileSystem& file_system() { return sized; }
};

struct JamPostingTest : ::testing::Test, testkit::TrackerFixtureOn<NodeWithOversizedTemporary> {
    JamPostingTest() {
        clock.set(kNow);
        node.config.log_file = "vorelin.log";
        tracker.config.record = node.config;
        tracker.log.quiet = true;
        tracker.message_path = "netmail/1.msg";
        message.file.header().from_name = "John Doe";
        node.fs.add_directory("echo");
        node.write("post.tpl", "Hello ~FN\r");
    }

    // In the order the command takes them: base path, sender's name and address, recipient's name,
    // template, subject.
    static constexpr char kFirst[] =
        "echo/test \"Vorelin Robot\" 2:345/1@fidonet \"All\" post.tpl \"Weekly report\"";
    static constexpr char kSecond[] =
        "echo/test \"Sysop\" 2:345/1 \"John Doe\" post.tpl \"Second\"";

    // Runs the command as the runner does and returns what it logged.
    Lines post(const std::string& arguments) {
        ScriptContext ctx{
            tracker, message, run, arguments, "WRITETOJAMECHO", Command::WRITETOJAMECHO, 0, {}};
        run_handler(compose_test_handlers(memory), ctx);
        if (!node.exists("vorelin.log"))
            return {};
        const Lines lines = node.log_lines();
        node.remove("vorelin.log");
        return lines;
    }

    std::string jhr() const { return node.read("echo/test.jhr"); }
    std::string jdx() const { return node.read("echo/test.jdx"); }
    std::string jdt() const { return node.read("echo/test.jdt"); }

    // The three files of the base, to compare or to restore.
    struct Snapshot {
        std::string jhr, jdx, jdt;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const { return {jhr(), jdx(), jdt()}; }
    void restore(const Snapshot& s) const {
        node.write("echo/test.jhr", s.jhr);
        node.write("echo/test.jdx", s.jdx);
        node.write("echo/test.jdt", s.jdt);
        // A snapshot does not hold the last-read file, but the check after a failed posting wants
        // one beside the header file, and a posting into an existing base does not create it.
        node.write("echo/test.jlr", "");
    }

    static std::string first_text() {
        return "Hello John Doe\r" + kTear + kOriginStart + "2:345/1@fidonet)\r";
    }
    static std::string second_text() {
        return "Hello John Doe\r" + kTear + kOriginStart + "2:345/1)\r";
    }

    ComposeMemory memory;
    MessageState message;
    ScriptRun run;
};

const Posted kFirstPosted{"2:345/1@fidonet", "Vorelin Robot", "All", "Weekly report", kNow};

TEST_F(JamPostingTest, FirstPostingCreatesTheBase) {
    EXPECT_EQ(post(kFirst), Lines{"% netmail/1.msg Posted message to JAM"});

    const std::string text = first_text();
    // The posting that creates the base leaves the modification counter at 0 and counts one active
    // message.
    EXPECT_EQ(jhr(), base_header(kNow, 0, 1) + message_record(kFirstPosted, kNow, 1, 0,
                                                              static_cast<uint32_t>(text.size())));
    // The first message header follows directly on the 1024 bytes of the base header.
    EXPECT_EQ(jdx(), index_record(1024));
    EXPECT_EQ(jdt(), text);
    EXPECT_TRUE(node.exists("echo/test.jlr"));
    EXPECT_EQ(node.read("echo/test.jlr"), "");
    EXPECT_FALSE(node.exists("vorelin.tmp"));
}

TEST_F(JamPostingTest, SecondPostingAppendsAndCounts) {
    post(kFirst);
    // Kept from before the second posting, to show that the old bytes stay and to give the offsets
    // expected for the new message.
    const std::string first_jhr = jhr();
    const std::string first_text_bytes = jdt();
    // Content that must survive: the last-read file is made with a new base and not touched by
    // later postings.
    node.write("echo/test.jlr", "last-read records");

    clock.set(kNow + 60);
    EXPECT_EQ(post(kSecond), Lines{"% netmail/1.msg Posted message to JAM"});

    // The serial expected here is one above the new clock time.
    const Posted second{"2:345/1", "Sysop", "John Doe", "Second", kNow + 60 + 1};
    const std::string text = second_text();
    // The creation time stays that of the first posting although the clock has moved on; the
    // modification counter goes from 0 to 1 and the active messages from 1 to 2.
    EXPECT_EQ(jhr(), base_header(kNow, 1, 2) + first_jhr.substr(1024) +
                         message_record(second, kNow + 60, 2,
                                        static_cast<uint32_t>(first_text_bytes.size()),
                                        static_cast<uint32_t>(text.size())));
    // The new record points to the old end of the header file, where the second message was
    // appended.
    EXPECT_EQ(jdx(), index_record(1024) + index_record(static_cast<uint32_t>(first_jhr.size())));
    EXPECT_EQ(jdt(), first_text_bytes + text);
    EXPECT_EQ(node.read("echo/test.jlr"), "last-read records");
}

TEST_F(JamPostingTest, ExistingBaseKeepsItsNumberingAndReservedBytes) {
    // A base made elsewhere: its numbers start at 100, and the reserved bytes are filled so that a
    // rewrite of them would show.
    const std::string header = kJam + u32(12345) + u32(7) + u32(3) + u32(0xFFFFFFFF) + u32(100) +
                               std::string(1000, 'r') + "three old headers";
    node.write("echo/test.jhr", header);
    // Three index records of eight bytes, from which the next message number follows.
    node.write("echo/test.jdx", std::string(24, 'x'));
    node.write("echo/test.jdt", "old texts");

    EXPECT_EQ(post(kFirst), Lines{"% netmail/1.msg Posted message to JAM"});

    const std::string expected_base_header =
        kJam + u32(12345) + u32(8) + u32(4) + u32(0xFFFFFFFF) + u32(100) + std::string(1000, 'r');
    // The number is 103, the base's first number 100 plus the three records already in the index.
    // The text offset 9 is the length of "old texts".
    EXPECT_EQ(jhr(), expected_base_header + "three old headers" +
                         message_record(kFirstPosted, kNow, 103, 9,
                                        static_cast<uint32_t>(first_text().size())));
    EXPECT_EQ(jdx(), std::string(24, 'x') + index_record(static_cast<uint32_t>(header.size())));
    EXPECT_EQ(jdt(), "old texts" + first_text());
    EXPECT_FALSE(node.exists("echo/test.jlr")) << "an existing base is left as it is";
}

TEST_F(JamPostingTest, MissingTemplateWritesNothing) {
    EXPECT_EQ(post("echo/test \"A\" 2:345/1 \"B\" none.tpl \"S\""),
              Lines{"! netmail/1.msg File not exist none.tpl"});
    EXPECT_TRUE(message.hand_over_failed) << "a later DELETE keeps the message";
    EXPECT_TRUE(node.names_in("echo").empty());
    EXPECT_FALSE(node.exists("vorelin.tmp"));
}

// A posting of tear and origin alone would tell the area nothing; the
// base is not even created.
TEST_F(JamPostingTest, UnreadableTemplatePostsNothing) {
    fs.only_paths_containing("post.tpl");
    fs.fail_nth(testkit::FsOp::open, 1);
    EXPECT_EQ(post(kFirst), (Lines{"! netmail/1.msg Can't open post.tpl: Input/output error"}));
    EXPECT_TRUE(message.hand_over_failed) << "a later DELETE keeps the message";
    EXPECT_TRUE(node.names_in("echo").empty());
    EXPECT_FALSE(node.exists("vorelin.tmp"));

    post(kFirst);
    const Snapshot before = snapshot();
    fs.only_paths_containing("post.tpl");
    fs.fail_nth(testkit::FsOp::open, 1);
    EXPECT_EQ(post(kSecond).size(), 1u);
    EXPECT_EQ(snapshot(), before) << "an existing base is left as it was";
}

// A count that a stopped run left short of the index is set from the
// index by the next run's first posting: a deleted message (its record
// holding no header) is not counted.
TEST_F(JamPostingTest, ACountShortOfTheIndexIsTakenFromTheIndex) {
    node.write("echo/test.jhr", base_header(kNow, 4, 1) + "three old headers");
    node.write("echo/test.jdx", index_record(1024) + index_record(0xFFFFFFFF) + index_record(1030));
    node.write("echo/test.jdt", "old texts");

    EXPECT_EQ(post(kFirst),
              (Lines{"^ netmail/1.msg JAM base echo/test counted 1 messages, its index holds 2: "
                     "count corrected",
                     "% netmail/1.msg Posted message to JAM"}));
    EXPECT_EQ(jhr().substr(0, 1024), base_header(kNow, 5, 3));
    EXPECT_EQ(post(kSecond), Lines{"% netmail/1.msg Posted message to JAM"});
    EXPECT_EQ(jhr().substr(0, 1024), base_header(kNow, 6, 4));
}

// A header file shorter than its 1024 bytes, or without the signature, is
// not a base to post into: the posting would land below a header that is
// not there and be overwritten by it.
TEST_F(JamPostingTest, DamagedBaseIsLeftAloneAndTheMessageKept) {
    // The first is too short; the second has the full 3 + 1021 = 1024 bytes but the wrong
    // signature.
    const std::string broken[] = {std::string(100, '\0'), "XAM" + std::string(1021, '\0')};
    for (const std::string& jhr_bytes : broken) {
        node.write("echo/test.jhr", jhr_bytes);
        // Reset because the check at the end of the loop must see the flag set by this posting,
        // not by the one before.
        message.hand_over_failed = false;
        EXPECT_EQ(post(kFirst),
                  Lines{"! netmail/1.msg Damaged JAM Base echo/test.jhr, nothing posted"});
        EXPECT_EQ(jhr(), jhr_bytes);
        EXPECT_FALSE(node.exists("echo/test.jdx"));
        EXPECT_FALSE(node.exists("echo/test.jdt"));
        EXPECT_TRUE(message.hand_over_failed);
    }
}

TEST_F(JamPostingTest, BaseThatCannotBeCreatedLeavesNoFileBehind) {
    // A directory in the way of the header file: the last-read file made
    // for the new base is taken away again.
    node.fs.add_directory("echo/test.jhr");
    EXPECT_EQ(post(kFirst), Lines{"! netmail/1.msg Can't Create JAM Base: File exists"});
    EXPECT_FALSE(node.exists("echo/test.jlr"));
    EXPECT_FALSE(node.exists("echo/test.jdx"));
    EXPECT_FALSE(node.exists("echo/test.jdt"));

    EXPECT_EQ(post("missing/test \"A\" 2:345/1 \"B\" post.tpl \"S\""),
              Lines{"! netmail/1.msg Can't Create JAM Base: No such file or directory"});
}

// The reason is the failed creation's own, not that of the look at the
// name after it.
TEST_F(JamPostingTest, BaseThatCannotBeCreatedSaysWhyItsFirstFileFailed) {
    fs.deny_writing("test.jlr");
    EXPECT_EQ(post(kFirst), Lines{"! netmail/1.msg Can't Create JAM Base: Permission denied"});
    EXPECT_FALSE(node.exists("echo/test.jlr"));
    EXPECT_FALSE(node.exists("echo/test.jhr"));
}

TEST_F(JamPostingTest, TemporaryFileThatCannotBeCreatedLeavesTheBaseUnchanged) {
    post(kFirst);
    const Snapshot before = snapshot();
    node.fs.add_directory("vorelin.tmp");
    EXPECT_EQ(post(kSecond), Lines{"! netmail/1.msg Can't create vorelin.tmp: Is a directory"});
    EXPECT_EQ(snapshot(), before);
}

TEST_F(JamPostingTest, IndexOrTextFileThatCannotBeOpenedStoresNothing) {
    for (const char* file : {".jdx", ".jdt"}) {
        SCOPED_TRACE(file);
        post(kFirst);
        const Snapshot before = snapshot();
        fs.only_paths_containing(file);
        fs.fail_nth(testkit::FsOp::open, 1);
        EXPECT_EQ(post(kSecond), Lines{"! netmail/1.msg Can't Open JAM Base echo/test" +
                                       std::string(file) + ": Input/output error"});
        fs.only_paths_containing("");
        // Only the base header changed: one more modification, no more messages.
        EXPECT_EQ(jhr(), base_header(kNow, 1, 1) + before.jhr.substr(1024));
        EXPECT_EQ(jdx(), before.jdx);
        EXPECT_EQ(jdt(), before.jdt);
        node.remove_tree("echo");
        node.fs.add_directory("echo");
    }
}

// The text's offset and length are 32-bit fields of the JAM message
// header: a text that would not fit is not posted, nothing is cut, and the
// base is left as it was.
TEST_F(JamPostingTest, TextTooLargeForTheBaseIsNotPosted) {
    post(kFirst);
    const Snapshot before = snapshot();
    node.write("vorelin.bsy", "");
    node.sized.enabled = true;
    EXPECT_EQ(post(kSecond),
              Lines{"! netmail/1.msg Can't write JAM Base: the text does not fit into "
                    "echo/test.jdt"});
    EXPECT_TRUE(node.exists("vorelin.bsy")) << "the run goes on";
    EXPECT_FALSE(node.exists("vorelin.tmp"));
    // Only the base header changed: one more modification, no more messages.
    EXPECT_EQ(jhr(), base_header(kNow, 1, 1) + before.jhr.substr(1024));
    EXPECT_EQ(jdx(), before.jdx);
    EXPECT_EQ(jdt(), before.jdt);
}

// What a failed posting must never leave behind: an index record that
// points at anything but a whole message, or a count above the index.
void expect_index_points_at_whole_messages(const std::string& jhr, const std::string& jdx,
                                           const std::string& jdt) {
    // These must hold before the fields are read through raw pointers. A failed ASSERT leaves only
    // this function, and the calling test goes on.
    ASSERT_GE(jhr.size(), jam::kBaseHeaderSize);
    ASSERT_EQ(jhr.substr(0, 4), kJam);
    ASSERT_EQ(jdx.size() % jam::kIndexRecordSize, 0u);
    const auto* h = reinterpret_cast<const unsigned char*>(jhr.data());
    const auto* x = reinterpret_cast<const unsigned char*>(jdx.data());
    const size_t records = jdx.size() / jam::kIndexRecordSize;
    // The count may be lower than the number of records, since the base header is written after
    // the index record and that last write can fail.
    EXPECT_LE(platform::get_u32(h + jam::base::kActiveMessages), records);
    for (size_t i = 0; i < records; ++i) {
        // The offset is the second half of an eight-byte record: for record 1 it is read at byte
        // 12.
        const uint32_t at = platform::get_u32(x + i * 8 + 4);
        // Ends the check here if the header would reach past the file, since its fields are read
        // next.
        ASSERT_LE(at + jam::kMessageHeaderSize, jhr.size()) << "record " << i;
        EXPECT_EQ(jhr.substr(at, 4), kJam) << "record " << i;
        const uint32_t subfield_length = platform::get_u32(h + at + jam::message::kSubfieldLength);
        EXPECT_LE(at + jam::kMessageHeaderSize + subfield_length, jhr.size()) << "record " << i;
        // Bases made by these tests start at number 1, so record 0 belongs to message 1.
        EXPECT_EQ(platform::get_u32(h + at + jam::message::kMessageNumber), i + 1);
        // The text has to lie wholly within the text file, so its end is compared with the file's
        // size.
        const uint32_t text_end = platform::get_u32(h + at + jam::message::kTextOffset) +
                                  platform::get_u32(h + at + jam::message::kTextLength);
        EXPECT_LE(text_end, jdt.size()) << "record " << i;
    }
}

// Fails one write or close of the base files at a time, then lets the disk
// run full after every byte count, for a new and for an existing base.
TEST_F(JamPostingTest, FailedWritesAreReportedAndNeverIndexedAsMessages) {
    const Lines posted{"% netmail/1.msg Posted message to JAM"};
    for (const bool existing : {false, true}) {
        node.remove_tree("echo");
        node.fs.add_directory("echo");
        if (existing)
            post(kFirst);
        const Snapshot before = existing ? snapshot() : Snapshot{};
        const size_t records_before = before.jdx.size() / jam::kIndexRecordSize;

        auto check_failed_posting = [&](const std::string& what) {
            SCOPED_TRACE(what + (existing ? " into an existing base" : " into a new base"));
            fs.only_paths_containing("echo/");
            const Lines log = post(kSecond);
            fs.only_paths_containing("");
            // Disarms what this posting left unused: "the 0th call from now"
            // has already passed.
            fs.fail_nth(testkit::FsOp::write, 0);
            fs.fail_nth(testkit::FsOp::close, 0);
            fs.set_space_left(std::numeric_limits<uint64_t>::max());
            if (log == posted)
                return false;
            EXPECT_FALSE(log.empty());
            for (const std::string& line : log)
                EXPECT_EQ(line.substr(0, 2), "! ") << line;
            if (node.exists("echo/test.jhr")) {
                EXPECT_TRUE(node.exists("echo/test.jlr"));
                expect_index_points_at_whole_messages(jhr(), jdx(), jdt());
                EXPECT_LE(jdx().size() / jam::kIndexRecordSize, records_before + 1);
            }
            node.remove_tree("echo");
            node.fs.add_directory("echo");
            if (existing)
                restore(before);
            return true;
        };

        for (const testkit::FsOp op : {testkit::FsOp::write, testkit::FsOp::close}) {
            int n = 1;
            do {
                fs.fail_nth(op, n);
            } while (check_failed_posting("failure " + std::to_string(n++)) && n < 50);
            EXPECT_LT(n, 50);
            EXPECT_GE(n, 4) << "too few failures reached the base files";
        }
        // A full disk part way into each write of a posting, in the order
        // they are made. The index record is not cut: a disk of whole blocks
        // takes an 8-byte record at an offset divisible by 8 whole or not at
        // all.
        struct Write {
            uint64_t length;
            bool may_be_cut;
        };
        const Posted second{"2:345/1", "Sysop", "John Doe", "Second", 0};
        std::vector<Write> writes;
        if (!existing)
            writes.push_back({1024, true});
        writes.push_back({second_text().size(), true});
        writes.push_back({message_record(second, 0, 0, 0, 0).size(), true});
        writes.push_back({8, false});
        writes.push_back({1024, true});
        uint64_t start = 0;
        for (const Write& w : writes) {
            std::vector<uint64_t> budgets{start};
            if (w.may_be_cut)
                budgets.insert(budgets.end(),
                               {start + 1, start + w.length / 2, start + w.length - 1});
            for (const uint64_t budget : budgets) {
                fs.set_space_left(budget);
                EXPECT_TRUE(check_failed_posting("disk full after " + std::to_string(budget)));
            }
            start += w.length;
        }
    }
}

// A run stopped anywhere in the posting that creates a base leaves no base
// that refuses the next posting: the header file appears whole or not at
// all.
TEST(JamBaseCreation, AStopAnywhereLeavesABaseTheNextPostingUses) {
    for (int n = 1;; ++n) {
        testkit::TrackerFixture kit;
        kit.clock.set(kNow);
        testkit::MemoryNode& node = kit.node;
        node.fs.add_directory("echo");
        node.write("post.tpl", "Hello\r");
        const auto post = [&](platform::FileSystem& fs, bool logged) {
            const std::unique_ptr<Tracker> t = kit.another_run(fs);
            ComposeMemory run_memory;
            if (!logged)
                t->config.record.log_mask = 0;  // the stopped run writes no log either
            t->log.quiet = true;
            t->message_path = "netmail/1.msg";
            MessageState message;
            ScriptRun run;
            ScriptContext ctx{
                *t, message, run, JamPostingTest::kFirst, "WRITETOJAMECHO", Command::WRITETOJAMECHO,
                0,  {}};
            run_handler(compose_test_handlers(run_memory), ctx);
        };
        testkit::FaultFileSystem stopped(node.fs);
        stopped.stop_at_change(n);
        post(stopped, false);
        if (!stopped.stopped())
            break;
        node.remove("vorelin.log");
        post(node.fs, true);
        Lines log = node.log_lines();
        // A stop after the index record: the count is set right first.
        if (log.size() == 2 && log[0].find("count corrected") != std::string::npos)
            log.erase(log.begin());
        EXPECT_EQ(log, Lines{"% netmail/1.msg Posted message to JAM"}) << "stopped at change " << n;
        const std::string jhr = node.read("echo/test.jhr");
        EXPECT_EQ(jhr.substr(0, 4), kJam) << "stopped at change " << n;
        EXPECT_EQ(node.read("echo/test.jdx").size() % 8, 0u) << "stopped at change " << n;
    }
}

// A run stopped anywhere in a posting to an existing base leaves a base
// whose count the next run's posting brings in line with its index.
TEST(JamBaseCount, AStopAnywhereLeavesACountTheNextPostingSetsRight) {
    testkit::TrackerFixture kit;
    kit.clock.set(kNow);
    testkit::MemoryNode& node = kit.node;
    node.fs.add_directory("echo");
    node.write("post.tpl", "Hello\r");
    const auto post = [&](platform::FileSystem& fs) {
        const std::unique_ptr<Tracker> t = kit.another_run(fs);
        ComposeMemory run_memory;
        t->config.record.log_mask = 0;
        t->log.quiet = true;
        t->message_path = "netmail/1.msg";
        MessageState message;
        ScriptRun run;
        ScriptContext ctx{
            *t, message, run, JamPostingTest::kFirst, "WRITETOJAMECHO", Command::WRITETOJAMECHO,
            0,  {}};
        run_handler(compose_test_handlers(run_memory), ctx);
    };
    post(node.fs);
    const std::string files[] = {"echo/test.jhr", "echo/test.jdx", "echo/test.jdt"};
    std::vector<std::string> first;
    for (const std::string& f : files)
        first.push_back(node.read(f));
    int stops = 0;
    for (int n = 1;; ++n) {
        for (size_t i = 0; i < first.size(); ++i)
            node.write(files[i], first[i]);
        testkit::FaultFileSystem stopped(node.fs);
        stopped.stop_at_change(n);
        post(stopped);
        if (!stopped.stopped())
            break;
        ++stops;
        post(node.fs);
        const std::string jhr = node.read("echo/test.jhr");
        const std::string jdx = node.read("echo/test.jdx");
        const auto* header = reinterpret_cast<const unsigned char*>(jhr.data());
        ASSERT_GE(jhr.size(), 1024u);
        EXPECT_EQ(platform::get_u32(header + jam::base::kActiveMessages), jdx.size() / 8)
            << "stopped at change " << n;
    }
    EXPECT_GT(stops, 2);
}

}  // namespace

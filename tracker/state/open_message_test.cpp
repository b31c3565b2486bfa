/*
 * Runs OpenMessage over files of chosen bytes and checks both what it serves and what the file
 * holds afterwards. The fixture is a template over the folder, so that most tests work in memory
 * and the one needing FIFOs and symbolic links works on disk. A fault layer sits between the
 * message and the folder: it fails a chosen call and counts calls, which shows whether a write or
 * close really took place. The tests write and read the file through the folder itself, past the
 * message, so a stale view in the object cannot hide a wrong file.
 */
#include "tracker/state/open_message.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "testing/fault_file_system.h"
#include "testing/memory_folder.h"
#include "tests/support/node_dir.h"

namespace {

using namespace std::string_literals;

// A header whose subject leaves bytes behind its terminator, so that a
// rewrite that does not keep them shows.
std::string sample_header() {
    StoredMessageHeader h;
    h.from_name = "John Doe";
    h.to_name = "Sysop";
    h.subject = "Hello";
    h.attributes = 0x0100;
    std::string bytes = encode_message_header(h);
    // "Hello" fills offsets 0 to 4 of the subject and its NUL offset 5, so "left" lands at 6 to 9,
    // behind the text a reader sees.
    bytes.replace(stored_message::kSubject + 6, 4, "left");
    return bytes;
}

// The folder comes first because the fault layer and the path are both made from it, and members
// are initialised in the order they are declared.
template <class Folder>
struct OpenMessageOn : ::testing::Test {
    Folder dir;
    testkit::FaultFileSystem fs{dir.file_system()};
    std::string path = dir.file("1.msg");
    OpenMessage message;

    // A fresh object drops the file and header of the case before. A failed assertion returns from
    // this helper only; the calling test goes on.
    void open(const std::string& bytes) {
        dir.write("1.msg", bytes);
        message = OpenMessage();
        ASSERT_TRUE(message.open(fs, path));
    }
};

using OpenMessageTest = OpenMessageOn<testkit::MemoryFolder>;
// FIFOs and symbolic links are made on the disk only.
using OpenMessageOnDisk = OpenMessageOn<testsupport::NodeDir>;

TEST_F(OpenMessageTest, ServesTheBodyAndEveryByteAfterTheHeader) {
    const std::string big(70000, 'b');  // more than one read
    struct Case {
        const char* name;
        std::string file;
        std::string body;
        std::string after_header;
        std::string from_name;
    };
    // The s suffix keeps the bytes behind a NUL in a literal; without it "Hi\r\0tail" would become
    // a string of three. Forty bytes are enough to hold the sender's name, so the cut header still
    // yields it.
    const Case cases[] = {
        {"empty file", "", "", "", ""},
        {"part of a header", sample_header().substr(0, 40), "", "", "John Doe"},
        {"header only", sample_header(), "", "", "John Doe"},
        {"no NUL", sample_header() + "Hi\r", "Hi\r", "Hi\r", "John Doe"},
        {"NUL and more", sample_header() + "Hi\r\0tail"s, "Hi\r", "Hi\r\0tail"s, "John Doe"},
        {"NUL first", sample_header() + "\0Hi"s, "", "\0Hi"s, "John Doe"},
        {"large", sample_header() + big + '\0' + "x", big, big + '\0' + "x", "John Doe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.file);
        EXPECT_FALSE(message.closed());
        EXPECT_TRUE(message.readable());
        EXPECT_EQ(message.header().from_name, c.from_name);
        // Compared as an optional: for an empty body the call must give an empty string, and
        // nothing at all would fail.
        EXPECT_EQ(message.body(), c.body);
        EXPECT_EQ(message.body_as_read(), c.body);
        EXPECT_EQ(message.bytes_after_header(), c.after_header);
        EXPECT_EQ(message.size(), c.file.size());
    }
}

TEST_F(OpenMessageTest, AReadErrorMakesTheMessageUnreadable) {
    const std::string body(70000, 'b');
    const std::string file = sample_header() + body + '\0';
    struct Case {
        const char* name;
        int failing_read;
        std::string as_read;
        bool header_known;
    };
    const Case cases[] = {
        {"first read", 1, "", false},
        // The first read took 64 KiB, header included.
        {"second read", 2, body.substr(0, 64 * 1024 - stored_message::kHeaderSize), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("1.msg", file);
        // Set before the open, because the pass made while opening is the one that must fail.
        fs.fail_nth(testkit::FsOp::read, c.failing_read);
        message = OpenMessage();
        ASSERT_TRUE(message.open(fs, path));
        EXPECT_FALSE(message.readable());
        EXPECT_FALSE(message.closed());
        EXPECT_EQ(message.body(), std::nullopt);
        EXPECT_EQ(message.bytes_after_header(), std::nullopt);
        // In the second case 65536 bytes arrived, of which 190 are header, so 65346 bytes of the
        // body remain readable.
        EXPECT_EQ(message.body_as_read(), c.as_read);
        EXPECT_EQ(message.size(), file.size());
        // A header cut short would overwrite the real one with zeros.
        EXPECT_EQ(message.header().from_name, c.header_known ? "John Doe" : "");
        // With the header unknown the rewrite is refused; with it known, the unedited header
        // equals the file's and nothing is written. Either way the file stays as it was.
        EXPECT_EQ(message.rewrite_header().ok(), c.header_known);
        EXPECT_EQ(dir.read("1.msg"), file);
    }
}

TEST_F(OpenMessageTest, HeaderRewriteChangesOnlyTheEditedFields) {
    const std::string original = sample_header() + "Hi\r\0tail"s;
    open(original);
    message.header().attributes |= stored_message::kPrivate;
    message.header().to_name = "Joe";
    ASSERT_TRUE(message.rewrite_header());

    std::string expected = original;
    // The attributes 0x0100 are stored low byte first, so setting the private bit changes only the
    // first of the two bytes, from 0 to 1.
    expected[stored_message::kAttributes] = 0x01;
    // "Joe" is shorter than "Sysop", so the two letters left over must become zeros, while the
    // unedited subject keeps the bytes behind its NUL.
    expected.replace(stored_message::kToName, 5, "Joe\0\0"s);
    EXPECT_EQ(dir.read("1.msg"), expected);
    EXPECT_EQ(expected.substr(stored_message::kSubject + 6, 4), "left");
    EXPECT_EQ(message.bytes_after_header(), "Hi\r\0tail"s);
}

// The 40 byte file grows to a full header, yet there is still no text after it, as the lengths
// come from the reading at open.
TEST_F(OpenMessageTest, HeaderRewriteOfAShortFileWritesTheWholeHeader) {
    open(sample_header().substr(0, 40));
    ASSERT_TRUE(message.rewrite_header());
    EXPECT_EQ(dir.read("1.msg").size(), stored_message::kHeaderSize);
    EXPECT_EQ(message.size(), stored_message::kHeaderSize);
    EXPECT_EQ(message.bytes_after_header(), "");
}

// The record of the header on disk must stay old after a failed write; if it were updated too
// early, the second rewrite would find both equal and skip the write.
TEST_F(OpenMessageTest, AFailedHeaderWriteIsReported) {
    open(sample_header());
    message.header().attributes |= stored_message::kPrivate;
    fs.fail_nth(testkit::FsOp::write, 1);
    EXPECT_FALSE(message.rewrite_header());
    // Still to be written: the file has the old header.
    EXPECT_TRUE(message.rewrite_header());
    EXPECT_EQ(dir.read("1.msg")[stored_message::kAttributes], 0x01);
}

TEST_F(OpenMessageTest, AHeaderEqualToTheFilesIsNotWrittenAgain) {
    const std::string original = sample_header() + "Hi\r";
    open(original);
    // The count so far is the baseline, so that only writes made by the rewrites below are
    // measured.
    const int writes = fs.calls(testkit::FsOp::write);
    message.header().attributes |= stored_message::kPrivate;
    // The complement is computed as an int, hence the cast back to 16 bits. Setting and clearing
    // the bit leaves the same encoded bytes as before.
    message.header().attributes &= static_cast<uint16_t>(~stored_message::kPrivate);
    ASSERT_TRUE(message.rewrite_header());
    EXPECT_EQ(fs.calls(testkit::FsOp::write), writes) << "edited back to what the file holds";
    message.header().subject = "Changed";
    ASSERT_TRUE(message.rewrite_header());
    ASSERT_TRUE(message.rewrite_header());
    EXPECT_EQ(fs.calls(testkit::FsOp::write), writes + 1) << "written once";
    EXPECT_EQ(dir.read("1.msg").substr(stored_message::kSubject, 8), "Changed"s + '\0');
}

// The counterpart of the test above: the same unchanged header costs one write per call here, and
// the file's content still comes out the same.
TEST_F(OpenMessageTest, WriteHeaderWritesEvenWhenNothingChanged) {
    const std::string original = sample_header() + "Hi\r";
    open(original);
    const int writes = fs.calls(testkit::FsOp::write);
    ASSERT_TRUE(message.write_header());
    ASSERT_TRUE(message.write_header());
    EXPECT_EQ(fs.calls(testkit::FsOp::write), writes + 2);
    EXPECT_EQ(dir.read("1.msg"), original);
}

// Another program changed the file while it was open: the bytes after the
// header, the body's end and the size are those of the file now; the header
// in memory is the one read first, and it differs from the file's.
TEST_F(OpenMessageTest, ReadingAgainTakesUpWhatAnotherProgramLeft) {
    open(sample_header() + "Hi\r\0tail"s);
    ASSERT_TRUE(message.same_as_on_disk());
    StoredMessageHeader theirs = decode_message_header(sample_header());
    theirs.subject = "Theirs";
    // Longer than the kept part and with its NUL at a new place, so old kept bytes or old lengths
    // would show in the checks below.
    const std::string their_body = std::string(70000, 'n') + "\0end"s;
    dir.write("1.msg", encode_message_header(theirs) + their_body);

    message.read_again();
    EXPECT_EQ(message.header().subject, "Hello");
    EXPECT_EQ(message.bytes_after_header(), their_body);
    EXPECT_EQ(message.body(), std::string(70000, 'n'));
    EXPECT_EQ(message.size(), stored_message::kHeaderSize + their_body.size());
    EXPECT_FALSE(message.same_as_on_disk());
    // This writes only because reading again also renewed the record of the header on disk.
    // Against the old record the header in memory would seem unchanged, and the other program's
    // subject would stay.
    ASSERT_TRUE(message.rewrite_header());
    EXPECT_EQ(dir.read("1.msg"), sample_header() + their_body);
    EXPECT_TRUE(message.same_as_on_disk());
}

TEST_F(OpenMessageTest, ClosingKeepsTheHeaderButNotTheFile) {
    EXPECT_TRUE(OpenMessage().closed()) << "never opened";
    open(sample_header() + "Hi\r");
    message.close();
    message.close();
    EXPECT_TRUE(message.closed());
    EXPECT_EQ(message.header().from_name, "John Doe");
    EXPECT_EQ(message.body(), std::nullopt);
    EXPECT_EQ(message.bytes_after_header(), std::nullopt);
    EXPECT_EQ(message.size(), std::nullopt);
    EXPECT_FALSE(message.rewrite_header());
    EXPECT_TRUE(dir.exists("1.msg"));
    // The second close() finds no file and returns early, so the file system sees a single close.
    EXPECT_EQ(fs.calls(testkit::FsOp::close), 1);
}

// A FIFO would hang the run with the busy flag held; none of these is a
// stored message, and none is waited on.
TEST_F(OpenMessageOnDisk, OnlyARegularFileOpens) {
    dir.write("real.msg", sample_header());
    ASSERT_EQ(mkfifo(dir.file("fifo.msg").c_str(), 0644), 0);
    std::filesystem::create_symlink(dir.file("real.msg"), dir.file("link.msg"));
    std::filesystem::create_directory(dir.path() / "dir.msg");
    // The link points to a proper message, so its refusal is owed to the link itself and not to
    // what it names.
    for (const char* name : {"fifo.msg", "link.msg", "dir.msg"}) {
        EXPECT_FALSE(message.open(fs, dir.file(name))) << name;
        EXPECT_TRUE(message.closed()) << name;
    }
    // The same object still opens a regular file after three refusals.
    EXPECT_TRUE(message.open(fs, dir.file("real.msg")));
}

TEST_F(OpenMessageTest, AFileThatCannotBeOpenedLeavesTheObjectClosed) {
    EXPECT_FALSE(message.open(fs, dir.file("none.msg")));
    EXPECT_TRUE(message.closed());
    dir.write("1.msg", sample_header());
    // The file exists this time, so the injected fault is the only reason for the open to fail.
    fs.fail_nth(testkit::FsOp::open, 1);
    EXPECT_FALSE(message.open(fs, path));
    EXPECT_TRUE(message.closed());
}

}  // namespace

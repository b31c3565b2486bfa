// A gathered message makes the row it would have made at once: its body,
// kept or hashed as it was read, hashes the same whatever its size, and its
// texts and actions survive being moved from one batch to another.
#include "tracker/journal/gathered_rows.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/message_builder.h"
#include "tests/support/temp_dir.h"

namespace {

struct GatheredRowsTest : ::testing::Test {
    testsupport::TempDir dir;
    platform::FileSystem& fs = platform::posix_file_system();

    void open(MessageState& message, const testkit::MessageBuilder& m) {
        dir.write("1.msg", m.bytes());
        ASSERT_TRUE(message.file.open(fs, dir.file("1.msg")));
    }
};

TEST_F(GatheredRowsTest, AKeptBodyHashesAsOneHashedAtOnce) {
    struct Case {
        size_t body_bytes;
        size_t keep_at_most;
        bool kept;
    };
    // 100,000 bytes are more than an open message holds: the rest is read
    // in pieces.
    const Case cases[] = {{0, 0, false},          {0, 4096, true},       {1000, 0, false},
                          {1000, 999, false},     {1000, 1000, true},    {100000, 4096, false},
                          {100000, 70000, false}, {100000, 100000, true}};
    for (const Case& c : cases) {
        testkit::MessageBuilder m;
        m.from(5020, 200).to(234, 56);
        for (size_t i = 0; i < c.body_bytes; ++i)
            m.raw(std::string(1, static_cast<char>('a' + i % 23)));
        MessageState message;
        open(message, m);
        GatheredRows rows;
        rows.add(std::string(10, 'x'));  // the batch holds texts already
        GatheredMessage& g = rows.add_message(message, "netmail/1.msg", c.keep_at_most);
        EXPECT_EQ(!g.body_hashed, c.kept) << c.body_bytes << " keeping " << c.keep_at_most;
        EXPECT_EQ(g.body.size, c.kept ? c.body_bytes : 0) << c.body_bytes;
        JournalMessage row;
        rows.fill(g, row);
        EXPECT_EQ(row.hash, identity_hash(m.header, m.body))
            << c.body_bytes << " keeping " << c.keep_at_most;
        EXPECT_EQ(row.size, static_cast<int64_t>(190 + c.body_bytes));
        EXPECT_EQ(row.source, "netmail/1.msg");
        EXPECT_EQ(row.subject, "Test");
    }
}

TEST_F(GatheredRowsTest, AMessageTakenIntoAnotherBatchKeepsItsTextsAndActions) {
    testkit::MessageBuilder m;
    m.header.subject = "Netmail";
    m.from(5020, 200).to(234, 56);
    m.line("Kept once");
    MessageState message;
    open(message, m);
    message.analysis.msgid_value = "2:5020/200 0badcafe";
    GatheredRows current;
    GatheredMessage& g = current.add_message(message, "netmail/7.msg", 4096);
    g.fate = journal_format::kFateErased;
    g.removal = 3;
    for (const char* keyword : {"pack", "Delete"}) {
        GatheredAction& a = current.add_action();
        a.command = current.add_upper(keyword);
        a.target = current.add(std::string("out/") + keyword);
        a.line = 2;
    }
    current.add_action().failed = true;
    GatheredRows batch;
    batch.add(std::string(50, 'y'));
    batch.take(current, current.messages[0]);
    current.clear();
    current.add(std::string(200, 'z'));  // what the first held is gone

    JournalMessage row;
    batch.fill(batch.messages[0], row);
    EXPECT_EQ(row.source, "netmail/7.msg");
    EXPECT_EQ(row.msgid, "2:5020/200 0badcafe");
    EXPECT_EQ(row.subject, "Netmail");
    EXPECT_EQ(row.fate, journal_format::kFateErased);
    EXPECT_EQ(batch.messages[0].removal, 3);
    EXPECT_EQ(row.hash, identity_hash(m.header, m.body));
    ASSERT_EQ(row.actions.size(), 3u);
    EXPECT_EQ(row.actions[0].command, "PACK");
    EXPECT_EQ(row.actions[1].command, "DELETE");
    EXPECT_EQ(row.actions[1].target, "out/Delete");
    EXPECT_EQ(row.actions[1].result, journal_format::kResultDone);
    EXPECT_EQ(row.actions[2].command, "");
    EXPECT_EQ(row.actions[2].result, journal_format::kResultFailed);

    // The row is reused for the next message: nothing of the last stays.
    GatheredRows other;
    GatheredMessage& h = other.add_message(message, "netmail/8.msg", 0);
    other.fill(h, row);
    EXPECT_EQ(row.source, "netmail/8.msg");
    EXPECT_TRUE(row.actions.empty());
}

}  // namespace

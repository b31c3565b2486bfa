// A message's identity is the same whether its body is hashed at once or
// kept and hashed later, whatever its size; and the hash stays what the
// journals written so far hold.
#include "tracker/journal/message_identity.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/message_builder.h"
#include "tests/support/temp_dir.h"

namespace {

struct MessageIdentityTest : ::testing::Test {
    testsupport::TempDir dir;
    platform::FileSystem& fs = platform::posix_file_system();

    void open(MessageState& message, const testkit::MessageBuilder& m) {
        dir.write("1.msg", m.bytes());
        ASSERT_TRUE(message.file.open(fs, dir.file("1.msg")));
    }
};

TEST_F(MessageIdentityTest, AKeptBodyHashesAsOneHashedAtOnce) {
    struct Case {
        size_t body_bytes;
        size_t keep_at_most;
        bool kept;
    };
    // 100,000 bytes are more than an open message holds: the rest is read
    // in pieces.
    const Case cases[] = {
        {0, 0, true},           {0, 4096, true},       {1000, 0, false},
        {1000, 999, false},     {1000, 1000, true},    {100000, 4096, false},
        {100000, 70000, false}, {100000, 100000, true}};
    for (const Case& c : cases) {
        testkit::MessageBuilder m;
        m.from(5020, 200).to(234, 56);
        for (size_t i = 0; i < c.body_bytes; ++i)
            m.raw(std::string(1, static_cast<char>('a' + i % 23)));
        MessageState message;
        open(message, m);
        PendingIdentity pending = pending_identity(message, "netmail/1.msg", c.keep_at_most);
        EXPECT_EQ(!pending.hashed, c.kept) << c.body_bytes << " keeping " << c.keep_at_most;
        EXPECT_EQ(pending.body.size(), c.kept ? c.body_bytes : 0) << c.body_bytes;
        finish_identity(pending);
        EXPECT_TRUE(pending.body.empty());
        const std::string expected = identity_hash(m.header, m.body);
        EXPECT_EQ(pending.row.hash, expected) << c.body_bytes << " keeping " << c.keep_at_most;
        EXPECT_EQ(message_identity(message, "netmail/1.msg").hash, expected);
        EXPECT_EQ(pending.row.size, static_cast<int64_t>(190 + c.body_bytes));
        EXPECT_EQ(pending.row.source, "netmail/1.msg");
    }
}

TEST_F(MessageIdentityTest, TheHashIsTheOneEarlierRunsStored) {
    // An earlier run's row is found again by this hash: a message it left
    // handed over must not go through the scripts a second time.
    testkit::MessageBuilder m;
    m.from(5020, 200).to(234, 56);
    m.kludge("MSGID: 2:5020/200 0badcafe").line("Kept once");
    EXPECT_EQ(identity_hash(m.header, m.body), "58bdb3097b9435a9e71c5355b683e03c");
}

}  // namespace

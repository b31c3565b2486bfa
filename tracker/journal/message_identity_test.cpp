// A message's hash stays what the journals written so far hold.
#include "tracker/journal/message_identity.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/message_builder.h"

namespace {

TEST(MessageIdentityTest, TheHashIsTheOneEarlierRunsStored) {
    // An earlier run's row is found again by this hash: a message it left
    // handed over must not go through the scripts a second time.
    testkit::MessageBuilder m;
    m.from(5020, 200).to(234, 56);
    m.kludge("MSGID: 2:5020/200 0badcafe").line("Kept once");
    EXPECT_EQ(identity_hash(m.header, m.body), "58bdb3097b9435a9e71c5355b683e03c");
}

}  // namespace

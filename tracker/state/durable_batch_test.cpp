#include "tracker/state/durable_batch.h"

#include <gtest/gtest.h>

#include "common/fatal_exit.h"
#include "testing/fault_file_system.h"
#include "tests/support/tracker_fixture.h"
#include "tests/support/tracker_in_node.h"
#include "tracker/state/logged_exit.h"

namespace {

template <class Node>
struct DurableBatchOn : ::testing::Test, testkit::TrackerFixtureOn<Node> {
    using Kit = testkit::TrackerFixtureOn<Node>;
    using Kit::fs;
    using Kit::node;
    using Kit::tracker;

    DurableBatchOn() {
        node.write("in/1.msg", "original one");
        node.write("in/2.msg", "original two");
        node.write("out/7.msg", "copy of one");
        node.write("out/8.msg", "copy of two");
    }

    // As MOVE leaves it: the copy published, the original waiting.
    void move_pending(const std::string& original, const std::string& copy) {
        note_new_file(tracker.durable_batch, "out");
        remove_when_durable(
            tracker.durable_batch, tracker.log,
            {original, copy, "Moved to " + copy, "Permision denied to delete message file"});
    }
};

using DurableBatchTest = DurableBatchOn<testkit::MemoryNode>;

// The originals of a full batch go on a worker thread only where the file
// system may be called from any thread: the real one, which these tests
// reach without the fault layer.
struct DurableBatchOnDisk : DurableBatchOn<testsupport::NodeDir> {
    testsupport::ScopedChdir here{node.path()};
};

TEST_F(DurableBatchTest, OriginalsGoOnlyAfterOneSyncPerFolder) {
    move_pending("in/1.msg", "out/7.msg");
    move_pending("in/2.msg", "out/8.msg");
    remove_when_durable(tracker.durable_batch, tracker.log,
                        {"in/3.msg", "", "Erased", "Can't erase message file"});
    EXPECT_TRUE(node.exists("in/1.msg")) << "nothing goes before the flush";

    flush_durable_batch(tracker.batch_flush());
    EXPECT_EQ(fs.calls(testkit::FsOp::sync), 1);
    EXPECT_FALSE(node.exists("in/1.msg"));
    EXPECT_FALSE(node.exists("in/2.msg"));
    EXPECT_EQ(node.read("out/7.msg"), "copy of one");
    EXPECT_EQ(node.log_lines(),
              (std::vector<std::string>{
                  "# in/1.msg Moved to out/7.msg",
                  "# in/2.msg Moved to out/8.msg",
                  "! in/3.msg Can't erase message file: No such file or directory",
              }));

    flush_durable_batch(tracker.batch_flush());  // an empty batch syncs nothing
    EXPECT_EQ(fs.calls(testkit::FsOp::sync), 1);
}

// A run that ends early hands on what it finished before its busy flag goes,
// so that no run started in the meantime takes those messages again.
TEST_F(DurableBatchTest, AFatalEndRemovesTheHandedOnOriginalsBeforeTheBusyFlag) {
    node.write("vorelin.bsy", "");
    move_pending("in/1.msg", "out/7.msg");
    EXPECT_THROW(logged_fatal_exit(tracker, 5, "Can't open script x.scr"), ProgramExit);
    EXPECT_FALSE(node.exists("in/1.msg"));
    EXPECT_FALSE(node.exists("vorelin.bsy"));
    EXPECT_EQ(node.log_lines(), (std::vector<std::string>{
                                    "!  Can't open script x.scr",
                                    "# in/1.msg Moved to out/7.msg",
                                }));
}

// Both places or the old one, never neither, and never twice filed.
TEST_F(DurableBatchTest, AFailedSyncKeepsEveryOriginalAndTakesTheCopiesBack) {
    move_pending("in/1.msg", "out/7.msg");
    remove_when_durable(tracker.durable_batch, tracker.log,
                        {"in/2.msg", "", "Erased", "Can't erase message file"});
    fs.fail_nth(testkit::FsOp::sync, 1);
    flush_durable_batch(tracker.batch_flush());
    EXPECT_EQ(node.read("in/1.msg"), "original one");
    EXPECT_EQ(node.read("in/2.msg"), "original two");
    EXPECT_FALSE(node.exists("out/7.msg"));
    const std::vector<std::string> lines = node.log_lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("!  Can't flush new files to the disk: cannot sync out: ", 0), 0u)
        << lines[0];
    EXPECT_EQ(lines[1], "! in/1.msg Can't move message");
    EXPECT_EQ(lines[2], "! in/2.msg Message kept: the files carrying it could not be flushed");
}

TEST_F(DurableBatchTest, AnOriginalThatCannotBeRemovedTakesItsCopyBack) {
    move_pending("in/1.msg", "out/7.msg");
    move_pending("in/2.msg", "out/8.msg");
    fs.only_paths_containing("in/1.msg");
    fs.fail_nth(testkit::FsOp::remove, 1);
    flush_durable_batch(tracker.batch_flush());
    EXPECT_TRUE(node.exists("in/1.msg"));
    EXPECT_FALSE(node.exists("out/7.msg"));
    EXPECT_FALSE(node.exists("in/2.msg"));
    EXPECT_TRUE(node.exists("out/8.msg"));
    EXPECT_EQ(node.log_lines(),
              (std::vector<std::string>{
                  "! in/1.msg Permision denied to delete message file: Input/output error",
                  "# in/2.msg Moved to out/8.msg",
              }));
}

TEST_F(DurableBatchTest, AFullBatchFlushesItself) {
    for (size_t i = 1; i < kDurableBatchSize; ++i)
        remove_when_durable(tracker.durable_batch, tracker.log,
                            {"in/none.msg", "", "Erased", "Can't erase message file"});
    flush_full_durable_batch(tracker.batch_flush());
    EXPECT_TRUE(node.exists("in/1.msg"));
    remove_when_durable(tracker.durable_batch, tracker.log,
                        {"in/1.msg", "", "Erased", "Can't erase message file"});
    flush_full_durable_batch(tracker.batch_flush());
    EXPECT_FALSE(node.exists("in/1.msg"));
}

// A full batch is made durable and its originals start to go at once, on
// the real file system in the background; they are reported with the next
// flush, which waits for every one.
TEST_F(DurableBatchOnDisk, AFullBatchIsRemovedWhileTheNextIsHandled) {
    const std::unique_ptr<Tracker> run = another_run(platform::posix_file_system());
    Tracker& real = *run;
    for (size_t i = 0; i < kDurableBatchSize; ++i) {
        const std::string path = "full/" + std::to_string(i) + ".msg";
        node.write(path, "x");
        remove_when_durable(real.durable_batch, real.log,
                            {path, "", "Erased", "Can't erase message file"});
    }
    flush_full_durable_batch(real.batch_flush());
    EXPECT_TRUE(real.durable_batch.removals.empty());
    EXPECT_TRUE(node.log_lines().empty()) << "reported with the next flush";

    remove_when_durable(real.durable_batch, real.log,
                        {"in/1.msg", "", "Erased", "Can't erase message file"});
    flush_durable_batch(real.batch_flush());
    EXPECT_FALSE(node.exists("in/1.msg"));
    for (size_t i = 0; i < kDurableBatchSize; ++i)
        EXPECT_FALSE(node.exists("full/" + std::to_string(i) + ".msg")) << i;
    const std::vector<std::string> lines = node.log_lines();
    ASSERT_EQ(lines.size(), kDurableBatchSize + 1);
    EXPECT_EQ(lines.front(), "# full/0.msg Erased");
    EXPECT_EQ(lines.back(), "# in/1.msg Erased");
}

// A node's flag stands until the batch that wrote under it is durable: a
// batch handed over keeps the flags of its nodes, except those the next
// batch writes under again, which stay until that one is durable too.
TEST_F(DurableBatchOnDisk, NodeFlagsGoWhenTheLastBatchThatWroteUnderThemIsDurable) {
    const std::unique_ptr<Tracker> run = another_run(platform::posix_file_system());
    Tracker& real = *run;
    node.write("out/a.bsy", "");
    node.write("out/b.bsy", "");
    real.node_flags.held["out/a"] = HeldNodeFlag{"out/a.bsy", real.durable_batch.number};
    real.node_flags.held["out/b"] = HeldNodeFlag{"out/b.bsy", real.durable_batch.number};
    note_new_file(real.durable_batch, "out");
    for (size_t i = 0; i < kDurableBatchSize; ++i)
        remove_when_durable(real.durable_batch, real.log,
                            {"in/none.msg", "", "Erased", "Can't erase message file"});
    flush_full_durable_batch(real.batch_flush());
    EXPECT_TRUE(node.exists("out/a.bsy")) << "its batch is still on its way to the disk";
    real.node_flags.held["out/b"].batch = real.durable_batch.number;  // the next batch writes b

    note_new_file(real.durable_batch, "out");
    for (size_t i = 0; i < kDurableBatchSize; ++i)
        remove_when_durable(real.durable_batch, real.log,
                            {"in/none.msg", "", "Erased", "Can't erase message file"});
    flush_full_durable_batch(real.batch_flush());  // the first batch is done, the second on its way
    EXPECT_FALSE(node.exists("out/a.bsy"));
    EXPECT_TRUE(node.exists("out/b.bsy"));
    flush_durable_batch(real.batch_flush());
    EXPECT_FALSE(node.exists("out/a.bsy"));
    EXPECT_FALSE(node.exists("out/b.bsy"));
    EXPECT_TRUE(real.node_flags.held.empty());
}

// A flag taken for a write that then failed goes with the batch as well,
// though nothing reached the disk.
TEST_F(DurableBatchTest, NodeFlagsOfABatchWithNothingToSyncGoAtItsFlush) {
    node.write("out/a.bsy", "");
    tracker.node_flags.held["out/a"] = HeldNodeFlag{"out/a.bsy", tracker.durable_batch.number};
    flush_durable_batch(tracker.batch_flush());
    EXPECT_FALSE(node.exists("out/a.bsy"));
    EXPECT_EQ(fs.calls(testkit::FsOp::sync), 0);
}

}  // namespace

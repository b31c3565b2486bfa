/*
 * Checks that a new index replaces the old one only when finish succeeds, and that a failed or
 * abandoned one leaves no temporary behind. The fixture puts an old index in a memory folder and
 * lays a fault file system over it, which counts calls, limits space or fails a chosen operation.
 * Writers go through the fault layer, while the checks read the folder directly.
 */
#include "indextools/compiler/index_writer.h"

#include <gtest/gtest.h>

#include "testing/fault_file_system.h"
#include "testing/memory_folder.h"

namespace {

using testkit::FsOp;

struct IndexWriterTest : ::testing::Test {
    testkit::MemoryFolder dir;
    testkit::FaultFileSystem fs{dir.fs};
    const std::string path = dir.file("vorelin.ndx");

    IndexWriterTest() { dir.write("vorelin.ndx", "old index"); }

    std::vector<std::string> listing() const { return dir.names_in("."); }
};

TEST_F(IndexWriterTest, WritesEveryRecordInOrderInFewBlocks) {
    IndexWriter writer(fs, path);
    ASSERT_TRUE(writer.create().ok());
    std::vector<IndexRecord> records;
    // 20000 records of 8 bytes make 160000 bytes: at most two writes happen while adding, and
    // finish writes the rest as the third.
    for (uint16_t i = 0; i < 20000; ++i)
        records.push_back(IndexRecord{2, static_cast<uint16_t>(i / 100), i, 0});
    for (const auto& r : records)
        ASSERT_TRUE(writer.add(r));
    EXPECT_LE(fs.calls(FsOp::write), 2);  // whole blocks only, until the end
    EXPECT_EQ(dir.read("vorelin.ndx"), "old index") << "until the run ends";
    EXPECT_TRUE(writer.finish());
    EXPECT_EQ(fs.calls(FsOp::write), 3);
    EXPECT_EQ(fs.calls(FsOp::flush), 1);
    const std::string bytes = dir.read("vorelin.ndx");
    EXPECT_EQ(decode_index_records(bytes), records);
    // Record 300 is zone 2, net 300 / 100 = 3, node 300 (0x012c) and point 0, each in two bytes,
    // low byte first. The length 8 is needed because the literal contains zero bytes.
    EXPECT_EQ(bytes.substr(8 * 300, 8), std::string("\x02\x00\x03\x00\x2c\x01\x00\x00", 8));
    EXPECT_EQ(listing(), std::vector<std::string>{"vorelin.ndx"});
}

TEST_F(IndexWriterTest, ReportsADiskThatRunsFullAndKeepsTheOldIndex) {
    {
        IndexWriter small(fs, path);
        ASSERT_TRUE(small.create().ok());
        // Room for ten records. The eleventh is still accepted, since add only collects it in
        // memory; the shortage shows when finish writes the block.
        fs.set_space_left(8 * 10);
        for (uint16_t i = 0; i < 11; ++i)
            EXPECT_TRUE(small.add(IndexRecord{1, 1, i, 0}));
        EXPECT_FALSE(small.finish());  // the last block did not fit
    }
    EXPECT_EQ(dir.read("vorelin.ndx"), "old index");
    EXPECT_EQ(listing(), std::vector<std::string>{"vorelin.ndx"});

    fs.set_space_left(8 * 100);
    IndexWriter large(fs, path);
    ASSERT_TRUE(large.create().ok());
    bool all_added = true;
    // 9000 records are 72000 bytes, enough to fill a block before finish. add stands left of && so
    // that it is still called after a failure.
    for (uint16_t i = 0; i < 9000; ++i)
        all_added = large.add(IndexRecord{1, 1, i, 0}) && all_added;
    EXPECT_FALSE(all_added);  // a full block could not be written
    large.abandon();
    EXPECT_EQ(dir.read("vorelin.ndx"), "old index");
    EXPECT_EQ(listing(), std::vector<std::string>{"vorelin.ndx"});
}

TEST_F(IndexWriterTest, AFailureAtAnyStepKeepsTheOldIndexAndNoTemporary) {
    for (const FsOp op : {FsOp::open, FsOp::write, FsOp::flush, FsOp::close, FsOp::rename}) {
        // A fresh fault layer for each operation, so the first call of that kind fails. The open
        // fails in create; the others fail in finish, since one record does not fill a block.
        testkit::FaultFileSystem faulty(dir.fs);
        faulty.fail_nth(op, 1);
        IndexWriter writer(faulty, path);
        const bool done =
            writer.create().ok() && writer.add(IndexRecord{2, 5020, 1, 0}) && writer.finish();
        EXPECT_FALSE(done) << static_cast<int>(op);
        EXPECT_EQ(dir.read("vorelin.ndx"), "old index") << static_cast<int>(op);
        EXPECT_EQ(listing(), std::vector<std::string>{"vorelin.ndx"}) << static_cast<int>(op);
    }
}

TEST_F(IndexWriterTest, WhatAKilledRunLeftIsWrittenOver) {
    // The temporary's name is the index's own with ~new added.
    dir.write("vorelin.ndx~new", "half an index");
    IndexWriter writer(fs, path);
    ASSERT_TRUE(writer.create().ok());
    ASSERT_TRUE(writer.add(IndexRecord{2, 5020, 1, 0}));
    ASSERT_TRUE(writer.finish());
    EXPECT_EQ(decode_index_records(dir.read("vorelin.ndx")),
              (std::vector<IndexRecord>{{2, 5020, 1, 0}}));
    EXPECT_EQ(listing(), std::vector<std::string>{"vorelin.ndx"});
}

TEST_F(IndexWriterTest, ADirectoryUnderTheIndexNameIsRefusedBeforeAnyWork) {
    dir.remove("vorelin.ndx");
    dir.fs.add_directory("vorelin.ndx");
    IndexWriter writer(fs, path);
    EXPECT_EQ(writer.create().error, EISDIR);
    // No open was tried, so the refusal comes before a temporary could exist.
    EXPECT_EQ(fs.calls(FsOp::open), 0);
    EXPECT_EQ(listing(), std::vector<std::string>{"vorelin.ndx"});
}

}  // namespace

#include "indextools/compiler/index_writer.h"

#include <gtest/gtest.h>

#include "indextools/compiler/string_file_for_test.h"
#include "platform/fault_file_system.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(IndexWriter, WritesEveryRecordInOrderInFewBlocks) {
    std::string bytes;
    auto file = std::make_unique<StringFile>(bytes);
    StringFile& seen = *file;
    IndexWriter writer(std::move(file));
    std::vector<IndexRecord> records;
    for (uint16_t i = 0; i < 20000; ++i)
        records.push_back(IndexRecord{2, static_cast<uint16_t>(i / 100), i, 0});
    for (const auto& r : records)
        ASSERT_TRUE(writer.add(r));
    EXPECT_LE(seen.writes, 2);  // whole blocks only, until the end
    EXPECT_TRUE(writer.finish());
    EXPECT_EQ(seen.writes, 3);
    EXPECT_EQ(decode_index_records(bytes), records);
    EXPECT_EQ(bytes.substr(8 * 300, 8), std::string("\x02\x00\x03\x00\x2c\x01\x00\x00", 8));
}

TEST(IndexWriter, ReportsADiskThatRunsFull) {
    testsupport::TempDir dir;
    platform::FaultFileSystem fs(platform::posix_file_system());
    const std::string path = dir.file("vorelin.ndx");
    {
        IndexWriter small(fs.open(path, platform::OpenMode::create_truncate));
        fs.set_space_left(8 * 10);
        for (uint16_t i = 0; i < 11; ++i)
            EXPECT_TRUE(small.add(IndexRecord{1, 1, i, 0}));
        EXPECT_FALSE(small.finish());  // the last block did not fit
    }
    fs.set_space_left(8 * 100);
    IndexWriter large(fs.open(path, platform::OpenMode::create_truncate));
    bool all_added = true;
    for (uint16_t i = 0; i < 9000; ++i)
        all_added = large.add(IndexRecord{1, 1, i, 0}) && all_added;
    EXPECT_FALSE(all_added);  // a full block could not be written
}

}  // namespace

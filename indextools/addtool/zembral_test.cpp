/*
 * Runs the node add tool in-process over a folder held in memory and compares its exit code, its
 * console text and the bytes of vorelin.ndx. The file system is handed to each run, so one test
 * can wrap the folder in a layer that makes a chosen write fail. Console text is compared whole,
 * from the banner on, which is why tests that run the tool in a loop start each pass with a new
 * console.
 */
#include "indextools/addtool/zembral.h"

#include <gtest/gtest.h>

#include "formats/node_index_file.h"
#include "testing/fault_file_system.h"
#include "testing/memory_folder.h"
#include "testing/string_console.h"

namespace {

// Spelled out instead of built from kZembralBanner, so a change to the banner or the version text
// shows up here.
const std::string kBannerLine =
    "Vorelin 3.10.Beta1/Win32 Node Add Tool (c) The Vorelin developers\n";

struct ZembralInProcess : ::testing::Test {
    testkit::MemoryFolder dir;
    testkit::StringConsole console;

    // The system clock and program starter only fill the Env: run_zembral uses just its file
    // system and console.
    int run(platform::FileSystem& fs, const std::vector<std::string>& args) {
        return run_zembral(
            platform::Env{fs, platform::system_clock(), platform::posix_program_starter(), console},
            args);
    }
};

TEST_F(ZembralInProcess, AddressesAsTheParserReadsThem) {
    // The numbers are kept in 16 bits: net 70000 becomes 70000 - 65536 = 4464 and node -1 becomes
    // 65535. Parts left out are 0, and the point goes into the record but not into the line shown.
    struct Case {
        std::string arg;
        IndexRecord record;
        std::string shown;
    } cases[] = {
        {"1:234/100.7", {1, 234, 100, 7}, "1:234/100"},
        {"1:234/5@fidonet", {1, 234, 5, 0}, "1:234/5"},
        {"/100", {0, 0, 100, 0}, "0:0/100"},
        {"65535:70000/-1.2", {65535, 4464, 65535, 2}, "65535:4464/65535"},
    };
    for (const auto& c : cases) {
        // The tool appends, so without this the record of the case before would stand in front.
        dir.remove("vorelin.ndx");
        console = testkit::StringConsole();
        EXPECT_EQ(run(dir.file_system(), {c.arg}), 0);
        EXPECT_EQ(console.text(), kBannerLine + "Adding " + c.shown + "\n") << c.arg;
        EXPECT_EQ(dir.read("vorelin.ndx"), encode_index_record(c.record)) << c.arg;
    }
}

TEST_F(ZembralInProcess, TextWithoutANumberIsRefusedBeforeAnythingIsAdded) {
    dir.write("vorelin.ndx", encode_index_record({2, 5020, 1, 0}));
    for (const std::string bad : {"Sysop", "--all", "@fidonet"}) {
        console = testkit::StringConsole();
        // The valid address comes first: were arguments checked one by one while adding, it would
        // already be in the index.
        EXPECT_EQ(run(dir.file_system(), {"2:5020/2", bad}), 3) << bad;
        EXPECT_EQ(console.text(), kBannerLine + "Not an address: " + bad + "\n");
        EXPECT_EQ(console.error_text(), "ZEMBRAL: Not an address: " + bad + " (exit code 3)\n");
    }
    EXPECT_EQ(decode_index_records(dir.read("vorelin.ndx")),
              (std::vector<IndexRecord>{{2, 5020, 1, 0}}));
}

TEST_F(ZembralInProcess, AFailedWriteIsNotReportedAsAdded) {
    dir.write("vorelin.ndx", encode_index_record({2, 5020, 1, 0}));
    testkit::FaultFileSystem fs(dir.file_system());
    // Each address is one write, so the first is added, the second fails and the third is not
    // tried.
    fs.fail_nth(testkit::FsOp::write, 2);
    EXPECT_EQ(run(fs, {"2:5020/2", "2:5020/3", "2:5020/4"}), 1);
    EXPECT_EQ(console.text(), kBannerLine + "Adding 2:5020/2\nCan't write vorelin.ndx\n");
    EXPECT_EQ(console.error_text(), "ZEMBRAL: Can't write vorelin.ndx (exit code 1)\n");
    // The record written before the failure stays; nothing takes it back.
    EXPECT_EQ(decode_index_records(dir.read("vorelin.ndx")),
              (std::vector<IndexRecord>{{2, 5020, 1, 0}, {2, 5020, 2, 0}}));
}

TEST_F(ZembralInProcess, HelpAddsNothing) {
    dir.write("vorelin.ndx", encode_index_record({2, 5020, 1, 0}));
    // Help is looked for before addresses are checked, so it wins even after a valid address.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-h"}, std::vector<std::string>{"2:5020/2", "--help"}}) {
        console = testkit::StringConsole();
        EXPECT_EQ(run(dir.file_system(), args), 0);
        EXPECT_EQ(console.text(), kBannerLine + kZembralUsage + kZembralHelp);
    }
    EXPECT_EQ(dir.read("vorelin.ndx"), encode_index_record({2, 5020, 1, 0}));
}

// A console whose errors go the same way shows the reason once.
TEST_F(ZembralInProcess, OneStreamShowsTheReasonOnce) {
    // The reason then appears only in the console text, and the error text stays empty.
    console.one_stream = true;
    EXPECT_EQ(run(dir.file_system(), {"Sysop"}), 3);
    EXPECT_EQ(console.text(), kBannerLine + "Not an address: Sysop\n");
    EXPECT_EQ(console.error_text(), "");
}

}  // namespace

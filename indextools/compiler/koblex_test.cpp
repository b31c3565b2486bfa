/*
 * Runs the whole compiler in-process through run_koblex and checks its exit code, its console text
 * and what it leaves in the folder: the index, the temporary and the busy flag. The file system is
 * passed to each run, so a test can put a racing or failing one over the memory folder and still
 * inspect the folder itself. The console gathers text across runs, so loops replace it before each
 * one.
 */
#include "indextools/compiler/koblex.h"

#include <gtest/gtest.h>

#include "formats/node_index_file.h"
#include "testing/fault_file_system.h"
#include "testing/file_system_wrapper.h"
#include "testing/memory_folder.h"
#include "testing/string_console.h"

namespace {

const std::string kBannerLine =
    "Vorelin 3.10.Beta1/Win32 Nodelist Compiler (c) The Vorelin developers\n";

// Another run takes the busy flag, and holds it, between our test for it
// and our create.
class RacingFileSystem final : public testkit::FileSystemWrapper {
public:
    using FileSystemWrapper::FileSystemWrapper;
    platform::Result<std::unique_ptr<platform::File>> open(const std::string& path,
                                                           platform::OpenMode mode) override {
        // other_run_ is empty only until the first exclusive create, so the race is played once.
        // The flag is written through base(), which does not come back into this override, and the
        // caller's create then meets an existing file.
        if (path == "vorelin.bsy" && mode == platform::OpenMode::create_exclusive && !other_run_) {
            platform::write_whole_file(base(), path, "other run");
            other_run_ = base().open(path, platform::OpenMode::read_regular);
            other_run_->lock_exclusively();
        }
        return base().open(path, mode);
    }

private:
    // Keeps the locked file open for as long as this file system lives.
    std::unique_ptr<platform::File> other_run_;
};

struct KoblexInProcess : ::testing::Test {
    testkit::MemoryFolder dir;
    testkit::StringConsole console;

    int run(platform::FileSystem& fs, const std::vector<std::string>& args = {}) {
        return run_koblex(
            platform::Env{fs, platform::system_clock(), platform::posix_program_starter(), console},
            args);
    }
};

TEST_F(KoblexInProcess, LosingTheRaceForTheFlagIsBeingBusy) {
    dir.write("koblex.ctl", "ADDRESS 1:2/3\n");
    dir.write("vorelin.ndx", "old index");
    RacingFileSystem fs(dir.file_system());
    // Being busy is exit code 0. The control file is valid, so the unchanged index shows that the
    // run stopped before compiling, and the flag's text shows that the loser did not remove the
    // other run's flag.
    EXPECT_EQ(run(fs), 0);
    EXPECT_EQ(console.text(), kBannerLine + "Vorelin is busy\n");
    EXPECT_EQ(dir.read("vorelin.bsy"), "other run");
    EXPECT_EQ(dir.read("vorelin.ndx"), "old index");
}

TEST_F(KoblexInProcess, AnIndexThatCannotBeWrittenEndsWithCodeOne) {
    std::string control;
    for (int i = 0; i < 10000; ++i)
        control += "ADDRESS 2:5020/" + std::to_string(i) + "\n";
    dir.write("koblex.ctl", control);
    dir.write("vorelin.ndx", "old index");
    // 10000 records need 80000 bytes. With 800 bytes the first full block already fails, during
    // the run; with 79992 only the last record lacks room, so the failure comes in finish.
    for (const uint64_t space : {uint64_t{800}, uint64_t{8 * 9999}}) {
        testkit::FaultFileSystem fs(dir.file_system());
        // Covers the temporary as well, whose name contains the index's name; the control file and
        // the busy flag work normally.
        fs.only_paths_containing("vorelin.ndx");
        fs.set_space_left(space);
        console = testkit::StringConsole();
        EXPECT_EQ(run(fs), 1) << space;
        EXPECT_TRUE(console.text().ends_with("Can't write vorelin.ndx\n")) << space;
        EXPECT_FALSE(dir.exists("vorelin.bsy"));
        EXPECT_EQ(dir.read("vorelin.ndx"), "old index") << space;
        EXPECT_FALSE(dir.exists("vorelin.ndx~new")) << space;
    }
}

TEST_F(KoblexInProcess, TheOldIndexStaysUntilTheNewOneIsWholeOnTheDisk) {
    dir.write("koblex.ctl", "ADDRESS 2:5020/1\n");
    dir.write("vorelin.ndx", "old index");
    struct Case {
        testkit::FsOp op;
        int code;
        std::string console_end;
    } cases[] = {
        {testkit::FsOp::open, 1, "Can't create vorelin.ndx\n"},
        {testkit::FsOp::flush, 1, "Can't write vorelin.ndx\n"},
        {testkit::FsOp::close, 1, "Can't write vorelin.ndx\n"},
        {testkit::FsOp::rename, 1, "Can't write vorelin.ndx\n"},
    };
    // A failed open is reported by create_index, before any command runs. The other three strike
    // in finish, after the only record was added, and end with the message about writing.
    for (const Case& c : cases) {
        testkit::FaultFileSystem fs(dir.file_system());
        fs.only_paths_containing("vorelin.ndx");
        fs.fail_nth(c.op, 1);
        console = testkit::StringConsole();
        EXPECT_EQ(run(fs), c.code) << c.console_end;
        EXPECT_TRUE(console.text().ends_with(c.console_end)) << console.text();
        EXPECT_EQ(dir.read("vorelin.ndx"), "old index") << c.console_end;
        EXPECT_FALSE(dir.exists("vorelin.ndx~new")) << c.console_end;
        EXPECT_FALSE(dir.exists("vorelin.bsy"));
    }
    // The same folder without faults: the failed runs left nothing that hinders the next one.
    EXPECT_EQ(run(dir.file_system()), 0);
    EXPECT_EQ(decode_index_records(dir.read("vorelin.ndx")),
              (std::vector<IndexRecord>{{2, 5020, 1, 0}}));
    EXPECT_FALSE(dir.exists("vorelin.ndx~new"));
}

TEST_F(KoblexInProcess, AControlFileThatIsADirectoryCannotBeOpened) {
    dir.file_system().make_directory("koblex.ctl");
    EXPECT_EQ(run(dir.file_system()), 1);
    // The control file is opened first, but a failure is reported only after the banner and the
    // taking of the flag. The index is created later still, so none exists here.
    EXPECT_EQ(console.text(), kBannerLine + "Can't open koblex.ctl\n");
    EXPECT_FALSE(dir.exists("vorelin.ndx"));
    EXPECT_FALSE(dir.exists("vorelin.bsy"));
}

}  // namespace

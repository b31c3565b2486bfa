#include "indextools/compiler/koblex.h"

#include <gtest/gtest.h>

#include "formats/node_index_file.h"
#include "testing/fault_file_system.h"
#include "testing/string_console.h"
#include "tests/support/scoped_chdir.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kBannerLine =
    "Vorelin 3.10.Beta1/Win32 Nodelist Compiler (c) The Vorelin developers\n";

using testsupport::ScopedChdir;

// Another run takes the busy flag, and holds it, between our test for it
// and our create.
class RacingFileSystem final : public platform::FileSystem {
public:
    explicit RacingFileSystem(platform::FileSystem& base) : base_(base) {}
    std::unique_ptr<platform::File> open(const std::string& path,
                                         platform::OpenMode mode) override {
        if (path == "vorelin.bsy" && mode == platform::OpenMode::create_exclusive && !other_run_) {
            platform::write_whole_file(base_, path, "other run");
            other_run_ = base_.open(path, platform::OpenMode::read_regular);
            other_run_->lock_exclusively();
        }
        return base_.open(path, mode);
    }
    int last_error() const override { return base_.last_error(); }
    bool link(const std::string& f, const std::string& t) override { return base_.link(f, t); }
    bool rename(const std::string& f, const std::string& t) override { return base_.rename(f, t); }
    bool remove(const std::string& p) override { return base_.remove(p); }
    bool make_directory(const std::string& p) override { return base_.make_directory(p); }
    std::optional<platform::FileInfo> stat(const std::string& p) override { return base_.stat(p); }
    std::optional<platform::FileInfo> link_status(const std::string& p) override {
        return base_.link_status(p);
    }
    bool sync_file_system(const std::string& p) override { return base_.sync_file_system(p); }
    std::optional<std::vector<std::string>> list_directory(const std::string& d) override {
        return base_.list_directory(d);
    }

private:
    platform::FileSystem& base_;
    std::unique_ptr<platform::File> other_run_;
};

struct KoblexInProcess : ::testing::Test {
    testsupport::TempDir dir;
    ScopedChdir chdir{dir.path()};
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
    RacingFileSystem fs(platform::posix_file_system());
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
    for (const uint64_t space : {uint64_t{800}, uint64_t{8 * 9999}}) {
        testkit::FaultFileSystem fs(platform::posix_file_system());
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
    for (const Case& c : cases) {
        testkit::FaultFileSystem fs(platform::posix_file_system());
        fs.only_paths_containing("vorelin.ndx");
        fs.fail_nth(c.op, 1);
        console = testkit::StringConsole();
        EXPECT_EQ(run(fs), c.code) << c.console_end;
        EXPECT_TRUE(console.text().ends_with(c.console_end)) << console.text();
        EXPECT_EQ(dir.read("vorelin.ndx"), "old index") << c.console_end;
        EXPECT_FALSE(dir.exists("vorelin.ndx~new")) << c.console_end;
        EXPECT_FALSE(dir.exists("vorelin.bsy"));
    }
    EXPECT_EQ(run(platform::posix_file_system()), 0);
    EXPECT_EQ(decode_index_records(dir.read("vorelin.ndx")),
              (std::vector<IndexRecord>{{2, 5020, 1, 0}}));
    EXPECT_FALSE(dir.exists("vorelin.ndx~new"));
}

TEST_F(KoblexInProcess, AControlFileThatIsADirectoryCannotBeOpened) {
    std::filesystem::create_directory(dir.path() / "koblex.ctl");
    EXPECT_EQ(run(platform::posix_file_system()), 1);
    EXPECT_EQ(console.text(), kBannerLine + "Can't open koblex.ctl\n");
    EXPECT_FALSE(dir.exists("vorelin.ndx"));
    EXPECT_FALSE(dir.exists("vorelin.bsy"));
}

}  // namespace

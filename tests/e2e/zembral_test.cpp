// The node add tool run as its own process: appending to the index, the
// usage, and what a later compiler run does to its additions.
#include <gtest/gtest.h>

#include "formats/node_index_file.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using Records = std::vector<IndexRecord>;

// Runs ZEMBRAL and KOBLEX in an empty folder and decodes vorelin.ndx to see which records they
// leave. ZEMBRAL appends to the index and KOBLEX builds it anew from koblex.ctl, so additions last
// only until the next compilation.
const std::string kBannerLine =
    "Vorelin 3.10.Beta1/Win32 Node Add Tool (c) The Vorelin developers\n";

struct ZembralRun : ::testing::Test {
    testsupport::TempDir dir;

    testsupport::ProgramResult run(const std::string& program,
                                   const std::vector<std::string>& args = {}) {
        return testsupport::run_program(testsupport::built_program(program), args, dir.path());
    }
    Records index() const { return decode_index_records(dir.read("vorelin.ndx")); }
};

TEST_F(ZembralRun, AppendsPointsAndDomainAddressesInArgumentOrder) {
    dir.write("vorelin.ndx", encode_index_record({2, 5020, 100, 0}));
    dir.write("vorelin.bsy", "tracker running");  // not looked at
    const auto result = run("ZEMBRAL", {"1:234/100.7", "2:5020/1@fidonet", "1:234/100.7"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.console,
              kBannerLine + "Adding 1:234/100\nAdding 2:5020/1\nAdding 1:234/100\n");
    // The old record stays first. The address given twice is stored twice, the domain is dropped,
    // and the point number 7 is stored although the "Adding" line leaves it out.
    const Records expected = {
        {2, 5020, 100, 0}, {1, 234, 100, 7}, {2, 5020, 1, 0}, {1, 234, 100, 7}};
    EXPECT_EQ(index(), expected);
    EXPECT_EQ(dir.read("vorelin.bsy"), "tracker running");
}

TEST_F(ZembralRun, UsageCreatesNoIndexAndAnUnopenableIndexIsCodeOne) {
    const auto usage = run("ZEMBRAL");
    EXPECT_EQ(usage.exit_code, 0);
    EXPECT_EQ(usage.console, kBannerLine + "Usage: ZEMBRAL <address> [<address> ...]\n");
    EXPECT_FALSE(dir.exists("vorelin.ndx"));

    // Nothing is there to remove after the usage run, and remove() accepts that. A folder of the
    // same name then makes opening the index fail.
    std::filesystem::remove(dir.path() / "vorelin.ndx");
    std::filesystem::create_directory(dir.path() / "vorelin.ndx");
    const auto refused = run("ZEMBRAL", {"1:234/5"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.console, kBannerLine + "Can't open vorelin.ndx\n");
}

TEST_F(ZembralRun, TheNextCompilationDropsWhatWasAdded) {
    dir.write("koblex.ctl", "ADDRESS 2:5020/100\n");
    ASSERT_EQ(run("KOBLEX").exit_code, 0);
    ASSERT_EQ(run("ZEMBRAL", {"2:5020/100.5"}).exit_code, 0);
    EXPECT_EQ(index(), (Records{{2, 5020, 100, 0}, {2, 5020, 100, 5}}));
    // koblex.ctl is unchanged, so the rebuilt index holds its one address and the point added in
    // between is gone.
    ASSERT_EQ(run("KOBLEX").exit_code, 0);
    EXPECT_EQ(index(), (Records{{2, 5020, 100, 0}}));
}

}  // namespace

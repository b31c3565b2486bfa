// The setup tool run as its own process: a text configuration becomes the
// four binary files that vorelinn then runs on; a faulty one changes
// nothing; the dump of the files writes them back byte for byte.
#include <gtest/gtest.h>

#include "tests/support/message_builder.h"
#include "tests/support/node_dir.h"
#include "tests/support/run_program.h"

namespace {

const char kConf[] =
    "; the node's configuration, kept in version control\n"
    "ScanMask            netmail/*.msg\n"
    "LogFile             vorelin.log\n"
    "MainAddress         2:5020/100\n"
    "MacroNText          Hello from 2:5020/100\n"
    "LogLevels           -\n"
    "PackSetAttrs        SNT K/S\n"
    "Aka                 2:5020/100.1 2:5030\n"
    "Script              first.scr\n"
    "Script              second.scr\n"
    "Domain              fidonet outbound 2 1,2,3,4,5,6 Default OwnZonePlain\n";

const char* const kBinaryFiles[] = {"vorelin.cfg", "vorelin.aka", "vorelin.msk", "vorelin.dmn"};

struct VorelincfgRun : ::testing::Test {
    testsupport::NodeDir node;

    testsupport::ProgramResult run(const std::string& program,
                                   const std::vector<std::string>& args = {}) {
        return testsupport::run_program(testsupport::built_program(program), args, node.path());
    }

    std::vector<std::string> binary_files() const {
        std::vector<std::string> contents;
        for (const char* name : kBinaryFiles)
            contents.push_back(node.read(name));
        return contents;
    }
};

TEST_F(VorelincfgRun, TheTrackerRunsOnWhatTheToolWrote) {
    node.write("vorelin.conf", kConf);
    node.write("first.scr", "OUTLOG ~N\n");
    node.write("second.scr", "OUTLOG second script\n");
    node.write("netmail/1.msg", testsupport::MessageBuilder().from(5020, 1).to(5020, 100).bytes());

    const auto setup = run("vorelincfg");
    EXPECT_EQ(setup.exit_code, 0);
    EXPECT_EQ(setup.console,
              "Wrote vorelin.cfg, vorelin.aka, vorelin.msk, vorelin.dmn from vorelin.conf "
              "(1 AKA, 2 scripts, 1 domain)\n");
    EXPECT_EQ(node.read("vorelin.aka").size(), 765u);
    EXPECT_EQ(node.read("vorelin.msk").size(), 2 * 255u);

    ASSERT_EQ(run("vorelinn", {"/Q"}).exit_code, 0);
    EXPECT_EQ(node.log_lines(), (std::vector<std::string>{
                                    "- netmail/1.msg Hello from 2:5020/100",
                                    "- netmail/1.msg second script",
                                }));
}

TEST_F(VorelincfgRun, AFaultyConfigurationLeavesTheFilesAsTheyWere) {
    node.write("vorelin.conf", kConf);
    ASSERT_EQ(run("vorelincfg").exit_code, 0);
    const auto before = binary_files();

    node.write("vorelin.conf", std::string(kConf) + "UueThreshold 99999\n");
    const auto checked = run("vorelincfg", {"--check"});
    EXPECT_EQ(checked.exit_code, 1);
    const auto refused = run("vorelincfg");
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.console,
              "vorelin.conf:12: UueThreshold: '99999' is larger than 65535\n"
              "vorelincfg: vorelin.conf has 1 error; nothing written\n");
    EXPECT_EQ(binary_files(), before);
    EXPECT_FALSE(node.exists("vorelin.cfg~new"));
}

TEST_F(VorelincfgRun, TheDumpWritesTheSameFilesBack) {
    node.write("vorelin.conf", kConf);
    ASSERT_EQ(run("vorelincfg").exit_code, 0);
    const auto before = binary_files();

    const auto dump = run("vorelincfg", {"--dump"});
    ASSERT_EQ(dump.exit_code, 0);
    node.write("dumped.conf", dump.console);
    for (const char* name : kBinaryFiles)
        std::filesystem::remove(node.path() / name);
    const auto rewritten = run("vorelincfg", {"dumped.conf"});
    EXPECT_EQ(rewritten.exit_code, 0);
    EXPECT_EQ(binary_files(), before);
    EXPECT_EQ(run("vorelincfg", {"--dump"}).console, dump.console);
}

}  // namespace

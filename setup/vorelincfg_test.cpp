#include "setup/vorelincfg.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "setup/command_line.h"
#include "setup/conf_parser.h"
#include "tests/support/node_dir.h"

namespace {

const char kConf[] =
    "ScanMask     netmail/*.msg\n"
    "LogFile      vorelin.log\n"
    "MainAddress  2:5020/100\n"
    "MacroNText   Vorelin at 2:5020/100\n"
    "Aka          2:5020/100.1\n"
    "Script       route.scr\n"
    "Domain       fidonet outbound 2 1,2,3,4,5,6 Default OwnZonePlain\n";

struct Output {
    int code;
    std::string console;
    std::string errors;
};

struct VorelincfgTest : ::testing::Test {
    testsupport::TempDir dir;
    testsupport::ScopedChdir inside{dir.path()};

    Output run(const std::vector<std::string>& args) {
        platform::StringConsole console;
        platform::StringConsole errors;
        const platform::Env env{platform::posix_file_system(), platform::system_clock(),
                                platform::posix_program_starter(), console};
        const int code = run_vorelincfg(env, errors, args);
        return {code, console.text(), errors.text()};
    }

    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string() + "=" +
                            dir.read(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(VorelincfgTest, WritesTheFourFilesAndDumpsThemBack) {
    dir.write("vorelin.conf", kConf);
    const Output written = run({});
    EXPECT_EQ(written.code, 0);
    EXPECT_EQ(written.errors, "");
    EXPECT_EQ(written.console,
              "Wrote vorelin.cfg, vorelin.aka, vorelin.msk, vorelin.dmn from vorelin.conf "
              "(1 AKA, 1 script, 1 domain)\n");
    const ConfParse parse = parse_conf("vorelin.conf", kConf);
    for (const FileImage& image : encode_config_set(parse.set))
        EXPECT_EQ(dir.read(image.name), image.bytes) << image.name;

    const Output dumped = run({"--dump"});
    EXPECT_EQ(dumped.code, 0);
    EXPECT_EQ(dumped.errors, "");
    EXPECT_NE(dumped.console.find("MacroNText          Vorelin at 2:5020/100\n"),
              std::string::npos);
    EXPECT_NE(dumped.console.find("Domain              @fidonet outbound 2 1,2,3,4,5,6 Default "
                                  "OwnZonePlain\n"),
              std::string::npos);

    // The dump written as the text configuration gives the same bytes again.
    const auto before = listing();
    dir.write("dumped.conf", dumped.console);
    EXPECT_EQ(run({"dumped.conf"}).code, 0);
    std::vector<std::string> after = listing();
    after.erase(
        std::remove_if(after.begin(), after.end(),
                       [](const std::string& s) { return s.rfind("dumped.conf=", 0) == 0; }),
        after.end());
    EXPECT_EQ(after, before);
}

TEST_F(VorelincfgTest, CheckWritesNothing) {
    dir.write("node.conf", kConf);
    dir.write("vorelin.cfg", "old");
    const auto before = listing();
    const Output checked = run({"--check", "node.conf"});
    EXPECT_EQ(checked.code, 0);
    EXPECT_EQ(checked.console, "node.conf is sound (1 AKA, 1 script, 1 domain); nothing written\n");
    EXPECT_EQ(listing(), before);
}

TEST_F(VorelincfgTest, AFaultyConfigurationWritesNothingAndSaysWhy) {
    dir.write("vorelin.conf", std::string(kConf) + "UueThreshold lots\nFoo\n");
    dir.write("vorelin.cfg", "old");
    const auto before = listing();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{"--check"}}) {
        const Output result = run(args);
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.console, "");
        EXPECT_EQ(result.errors,
                  "vorelin.conf:8: UueThreshold: 'lots' is not a number\n"
                  "vorelin.conf:9: unknown keyword 'Foo'\n"
                  "vorelincfg: vorelin.conf has 2 errors; nothing written\n");
        EXPECT_EQ(listing(), before);
    }
    const Output missing = run({"absent.conf"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.errors, "vorelincfg: cannot read absent.conf\n");
}

TEST_F(VorelincfgTest, CommandLine) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string console;
        std::string errors;
    } cases[] = {
        {{"--help"}, 0, kToolUsage, ""},
        {{"x.conf", "-h"}, 0, kToolUsage, ""},
        {{"--force"}, 2, "", "vorelincfg: unknown option --force\nTry vorelincfg --help.\n"},
        {{"a.conf", "b.conf"},
         2,
         "",
         "vorelincfg: more than one configuration file: a.conf and b.conf\n"
         "Try vorelincfg --help.\n"},
        {{"--dump", "a.conf"},
         2,
         "",
         "vorelincfg: --dump reads the binary files of the current directory and takes no "
         "other argument\nTry vorelincfg --help.\n"},
    };
    for (const Case& c : cases) {
        const Output result = run(c.args);
        EXPECT_EQ(result.code, c.code) << c.args[0];
        EXPECT_EQ(result.console, c.console) << c.args[0];
        EXPECT_EQ(result.errors, c.errors) << c.args[0];
    }
    EXPECT_EQ(listing(), std::vector<std::string>{});
}

TEST_F(VorelincfgTest, DumpRefusesWhatIsNotAConfigurationOfThisFormat) {
    struct Case {
        std::string cfg;
        std::string error;
    } cases[] = {
        {"", "vorelincfg: vorelin.cfg is not a Vorelin configuration file\n"},
        {"VORELINX" + std::string(2057, '\0'),
         "vorelincfg: vorelin.cfg is not a Vorelin configuration file\n"},
        {std::string("VORELIN\0\2\0\0\0", 12),
         "vorelincfg: vorelin.cfg has format version 2; vorelincfg knows version 1\n"},
    };
    EXPECT_EQ(run({"--dump"}).errors, "vorelincfg: cannot read vorelin.cfg\n");
    for (const Case& c : cases) {
        dir.write("vorelin.cfg", c.cfg);
        const Output result = run({"--dump"});
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.console, "");
        EXPECT_EQ(result.errors, c.error);
    }
}

TEST_F(VorelincfgTest, DumpShowsFilesTheTextCannotCarryAndSaysSo) {
    ConfigRecord record;
    record.scan_mask = "netmail/*.msg";
    record.log_file = "vorelin.log";
    record.main_address = "2:5020/100";
    record.add_intl_on_pack = 3;
    dir.write("vorelin.cfg", encode_config_file(record));  // no domain file at all
    const Output result = run({"--dump"});
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.console.find("IntlOnPack          Yes\n"), std::string::npos);
    EXPECT_EQ(result.errors,
              "vorelincfg: the text form would not write back the same files:\n"
              "  the text form: no Domain line is marked Default; the tracker needs a default "
              "domain\n");

    DomainEntry domain;
    domain.domain_name = "@fidonet";
    domain.outbound_dir = "outbound";
    domain.is_default = 1;
    dir.write("vorelin.dmn", encode_domain(domain));
    EXPECT_EQ(run({"--dump"}).errors,
              "vorelincfg: the text form would not write back the same files:\n"
              "  vorelin.cfg: IntlOnPack\n");
}

}  // namespace

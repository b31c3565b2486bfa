// The setup tool run as its own process: a text configuration becomes the
// four binary files that vorelinn then runs on; a faulty one changes
// nothing; the dump of the files writes them back byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "testing/message_builder.h"
#include "tests/support/node_dir.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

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

// The dump test deletes exactly these files and has the tool write them again. binary_files() also
// returns their contents in this order, so two snapshots compare file by file.
const char* const kBinaryFiles[] = {"vorelin.cfg", "vorelin.aka", "vorelin.msk", "vorelin.dmn"};

// Unlike a fixture that has NodeDir write the configuration files, this one leaves that to
// vorelincfg. The binary files a test reads are therefore the tool's own work.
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

// Runs the tool and then the tracker on its output. The first script logs ~N, which must come out
// as the MacroNText value, and the second logs a fixed text. The log thus shows that the macro
// text, the mask, the log name and both scripts got through the binary files.
TEST_F(VorelincfgRun, TheTrackerRunsOnWhatTheToolWrote) {
    node.write("vorelin.conf", kConf);
    node.write("first.scr", "OUTLOG ~N\n");
    node.write("second.scr", "OUTLOG second script\n");
    node.write("netmail/1.msg", testkit::MessageBuilder().from(5020, 1).to(5020, 100).bytes());

    const auto setup = run("vorelincfg");
    EXPECT_EQ(setup.exit_code, 0);
    EXPECT_EQ(setup.console,
              "Wrote vorelin.cfg, vorelin.aka, vorelin.msk, vorelin.dmn from vorelin.conf "
              "(1 AKA, 2 scripts, 1 domain)\n");
    // One AKA makes 765 bytes, which is 3 * 255. The mask file grows by 255 bytes for each script,
    // so two scripts give 510.
    EXPECT_EQ(node.read("vorelin.aka").size(), 765u);
    EXPECT_EQ(node.read("vorelin.msk").size(), 2 * 255u);

    ASSERT_EQ(run("vorelinn", {"/Q"}).exit_code, 0);
    // The whole log is compared, so the scripts must run in the order of their Script lines, and
    // another line of any kind fails the test.
    EXPECT_EQ(node.log_lines(), (std::vector<std::string>{
                                    "- netmail/1.msg Hello from 2:5020/100",
                                    "- netmail/1.msg second script",
                                }));
}

TEST_F(VorelincfgRun, AFaultyConfigurationLeavesTheFilesAsTheyWere) {
    node.write("vorelin.conf", kConf);
    ASSERT_EQ(run("vorelincfg").exit_code, 0);
    const auto before = binary_files();

    // 99999 is above the limit of 65535 that the message names. All the lines before it are the
    // ones just accepted, so the single error can only come from this one.
    node.write("vorelin.conf", std::string(kConf) + "UueThreshold 99999\n");
    const auto checked = run("vorelincfg", {"--check"});
    EXPECT_EQ(checked.exit_code, 1);
    const auto refused = run("vorelincfg");
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.console,
              "vorelin.conf:12: UueThreshold: '99999' is larger than 65535\n"
              "vorelincfg: vorelin.conf has 1 error; nothing written\n");
    // Compared after both the --check run and the plain run, so neither may have touched the
    // files. The next line also rules out a leftover vorelin.cfg~new.
    EXPECT_EQ(binary_files(), before);
    EXPECT_FALSE(node.exists("vorelin.cfg~new"));
}

// The dump need not repeat the text of vorelin.conf. It must yield the same binary files, and a
// dump of those must equal the first dump.
TEST_F(VorelincfgRun, TheDumpWritesTheSameFilesBack) {
    node.write("vorelin.conf", kConf);
    ASSERT_EQ(run("vorelincfg").exit_code, 0);
    const auto before = binary_files();

    const auto dump = run("vorelincfg", {"--dump"});
    ASSERT_EQ(dump.exit_code, 0);
    node.write("dumped.conf", dump.console);
    // With the old files gone, the comparison below cannot pass on what the first run left behind.
    // Only dumped.conf, named as the argument, can bring them back.
    for (const char* name : kBinaryFiles)
        std::filesystem::remove(node.path() / name);
    const auto rewritten = run("vorelincfg", {"dumped.conf"});
    EXPECT_EQ(rewritten.exit_code, 0);
    EXPECT_EQ(binary_files(), before);
    EXPECT_EQ(run("vorelincfg", {"--dump"}).console, dump.console);
}

// The example node laid out as `make demo` lays it out, its index compiled.
struct ExampleNode : ::testing::Test {
    testsupport::TempDir dir;
    // Built from dir, so it has to stay declared after it: members are initialised in the order of
    // declaration.
    std::filesystem::path node = dir.path() / "node";

    // Works on a copy, so the tests can edit the configuration, scripts and permissions without
    // changing the source tree. create_directories makes missing parents too, so outbound/pkt also
    // gives outbound.
    ExampleNode() {
        std::filesystem::copy(std::string(VORELIN_SOURCE_DIR) + "/examples/node", node,
                              std::filesystem::copy_options::recursive);
        for (const char* folder :
             {"netmail/out", "netmail/bad", "flags", "jam", "outbound/pkt", "inbound"})
            std::filesystem::create_directories(node / folder);
    }

    testsupport::ProgramResult run(const std::string& program,
                                   const std::vector<std::string>& args = {}) {
        return testsupport::run_program(testsupport::built_program(program), args, node);
    }

    // Replaces the first occurrence of `from`. The ASSERT leaves only this helper: if the text is
    // missing, the failure is recorded and the file stays unedited, but the calling test goes on.
    void edit_conf(const std::string& from, const std::string& to) {
        std::ifstream in(node / "vorelin.conf");
        std::stringstream text;
        text << in.rdbuf();
        std::string conf = text.str();
        const size_t at = conf.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        conf.replace(at, from.size(), to);
        // The temporary stream is closed at the end of this statement, so the next program started
        // reads the complete file.
        std::ofstream(node / "vorelin.conf", std::ios::binary | std::ios::trunc) << conf;
    }

    // Every entry under the node: its path, kind, size, time and bytes.
    std::map<std::string, std::string> tree() const {
        std::map<std::string, std::string> entries;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(node)) {
            std::string state = entry.is_directory() ? "dir" : "file";
            // The time catches a file rewritten with the same bytes. A subfolder's time also
            // changes when an entry in it is made or removed, so a file that came and went there
            // shows up as well.
            state += " " + std::to_string(entry.last_write_time().time_since_epoch().count());
            if (!entry.is_directory()) {
                std::ifstream in(entry.path(), std::ios::binary);
                state += " " + std::string(std::istreambuf_iterator<char>(in), {});
            }
            entries[entry.path().lexically_relative(node).string()] = state;
        }
        return entries;
    }
};

TEST_F(ExampleNode, PassesTheCheckAndTheCheckWritesNothing) {
    ASSERT_EQ(run("KOBLEX").exit_code, 0);
    // Taken after KOBLEX, which writes the index itself. Only what the check does lies between the
    // two snapshots.
    const auto before = tree();
    const auto checked = run("vorelincfg", {"--check"});
    EXPECT_EQ(checked.exit_code, 0) << checked.console;
    EXPECT_EQ(checked.console,
              "vorelin.conf is sound (1 AKA, 8 scripts, 1 domain); nothing written\n");
    EXPECT_EQ(tree(), before);
}

TEST_F(ExampleNode, MistakesAreFoundAtTheirLines) {
    ASSERT_EQ(run("KOBLEX").exit_code, 0);
    edit_conf("ScanMask            netmail/*.msg", "ScanMask            netmial/*.msg");
    {
        std::ofstream script(node / "scripts/log.scr", std::ios::app);
        script << "OUTLG ~FN\n  ; an indented comment\nJE nowhere\n";
    }
    const auto before = tree();
    const auto checked = run("vorelincfg", {"--check"});
    EXPECT_EQ(checked.exit_code, 1);
    EXPECT_EQ(checked.console,
              "vorelin.conf:4: error: ScanMask: folder 'netmial/' does not exist\n"
              "scripts/log.scr:3: error: unknown command 'OUTLG' ends the script here\n"
              "scripts/log.scr:4: error: an indented comment is read as a command: the unknown "
              "command ';' ends the script here (put ';' in the first column)\n"
              "scripts/log.scr:5: error: no label 'nowhere' in the script: the jump ends the "
              "script\n"
              "vorelincfg: vorelin.conf: 4 errors, 0 warnings; nothing written\n");
    EXPECT_EQ(tree(), before);
}

// Taken into the mask, the comment made every run find nothing to do.
TEST_F(ExampleNode, ACommentAfterAValueIsRefused) {
    ASSERT_EQ(run("KOBLEX").exit_code, 0);
    edit_conf("ScanMask            netmail/*.msg",
              "ScanMask            netmail/*.msg ; the tosser's area");
    const auto before = tree();
    const std::string refusal =
        "ScanMask: a comment cannot follow the value ('; the tosser's area'); put it on a line "
        "of its own, or quote a value that holds \" ;\"\n";
    // One mistake gives two errors here: the refused line sets no mask, so ScanMask then counts as
    // missing, and that error has no line number.
    const auto checked = run("vorelincfg", {"--check"});
    EXPECT_EQ(checked.exit_code, 1);
    EXPECT_EQ(checked.console, "vorelin.conf:4: error: " + refusal +
                                   "vorelin.conf: error: ScanMask is missing\n"
                                   "vorelincfg: vorelin.conf: 2 errors, 0 warnings; nothing "
                                   "written\n");
    const auto written = run("vorelincfg");
    EXPECT_EQ(written.exit_code, 1);
    // Only the first line is compared, and a run that writes puts no "error: " before the text.
    // Without any newline, npos + 1 wraps to 0 and the empty string fails the comparison.
    EXPECT_EQ(written.console.substr(0, written.console.find('\n') + 1),
              "vorelin.conf:4: " + refusal);
    EXPECT_EQ(tree(), before);
}

// A message the tosser left to another user is opened by no run.
TEST_F(ExampleNode, TheCheckFindsMessagesThisUserCannotReadAndWrite) {
    ASSERT_EQ(run("KOBLEX").exit_code, 0);
    namespace fs = std::filesystem;
    // Open to the user the check runs as, but for one message.
    fs::permissions(dir.path(), fs::perms::all);
    // The folders above the files must be opened too, since a user without search permission on a
    // parent cannot reach anything below it. Each folder is opened before the iterator descends
    // into it.
    fs::permissions(node, fs::perms::all);
    for (const auto& entry : fs::recursive_directory_iterator(node)) {
        const bool message =
            entry.path().parent_path() == node / "netmail" && entry.path().extension() == ".msg";
        if (entry.is_directory())
            fs::permissions(entry.path(), fs::perms::all);
        else if (message)
            fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write |
                                              fs::perms::group_read | fs::perms::group_write |
                                              fs::perms::others_read | fs::perms::others_write);
    }
    // Read-only for everyone, so 2.msg can be read but not written, and that alone must make it an
    // error.
    fs::permissions(node / "netmail/2.msg",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Run without privileges because root passes over permission bits and would find every message
    // writable.
    const auto checked = testsupport::run_program_without_privileges(
        testsupport::built_program("vorelincfg"), {"--check"}, node);
    EXPECT_EQ(checked.exit_code, 1) << checked.console << checked.errors;
    EXPECT_EQ(checked.console + checked.errors,
              "vorelin.conf:4: error: 1 message that this user cannot read and write: 2.msg\n"
              "vorelincfg: vorelin.conf: 1 error, 0 warnings; nothing written\n");
}

TEST_F(ExampleNode, AnIndexOlderThanItsNodelistIsAWarning) {
    ASSERT_EQ(run("KOBLEX").exit_code, 0);
    // Moves the nodelist to a day after the index, so the result does not depend on how quickly
    // the two were written. A warning alone ends with 4, where errors end with 1 and a sound
    // configuration with 0.
    const auto later =
        std::filesystem::last_write_time(node / "vorelin.ndx") + std::chrono::hours(24);
    std::filesystem::last_write_time(node / "nodelist/NODELIST.348", later);
    const auto checked = run("vorelincfg", {"--check"});
    EXPECT_EQ(checked.exit_code, 4);
    EXPECT_EQ(checked.console,
              "vorelin.ndx: warning: the node index is older than the nodelist "
              "'nodelist/NODELIST.348' (run KOBLEX)\n"
              "vorelincfg: vorelin.conf: 0 errors, 1 warning; nothing written\n");
}

// The guide's sample configuration, its absolute folders moved under the
// test's own, with the scan and outbound folders there and the log folder
// and the script missing.
TEST(GuideSample, AMissingLogFolderAndAMissingScriptFail) {
    std::ifstream in(std::string(VORELIN_SOURCE_DIR) + "/doc/guide.md");
    std::stringstream guide;
    guide << in.rdbuf();
    const std::string text = guide.str();
    const size_t section = text.find("### vorelin.conf");
    ASSERT_NE(section, std::string::npos);
    const size_t begin = text.find("\n    ScanMask", section);
    ASSERT_NE(begin, std::string::npos);
    const size_t end = text.find("\n\n", begin + 1);
    std::string conf;
    std::istringstream lines(text.substr(begin + 1, end - begin - 1));
    for (std::string line; std::getline(lines, line);)
        conf += line.substr(4) + "\n";

    testsupport::TempDir dir;
    const std::string root = dir.str();
    // Only a path that follows white space is moved: " /var/log/ftn/" becomes "
    // <root>/var/log/ftn/". $1 puts the white space back, and a /var/ or /etc/ in the middle of a
    // path is left alone.
    conf = std::regex_replace(conf, std::regex("(\\s)/(var|etc)/"), "$1" + root + "/$2/");
    dir.write("node/vorelin.conf", conf);
    // The expected output does not mention the index, so these eight bytes must pass the check
    // without an error or a warning.
    dir.write("node/vorelin.ndx", std::string(8, '\1'));
    // Just the two spool folders are made. var/log/ftn and etc/ftn/route.scr stay missing, which
    // gives exactly the two errors expected.
    std::filesystem::create_directories(dir.path() / "var/spool/ftn/netmail");
    std::filesystem::create_directories(dir.path() / "var/spool/ftn/outbound");

    const auto checked = testsupport::run_program(testsupport::built_program("vorelincfg"),
                                                  {"--check"}, dir.path() / "node");
    EXPECT_EQ(checked.exit_code, 1);
    EXPECT_EQ(checked.console,
              "vorelin.conf:2: error: LogFile: folder '" + root +
                  "/var/log/ftn/' does not exist\n"
                  "vorelin.conf:15: error: Script: file '" +
                  root +
                  "/etc/ftn/route.scr' does not exist\n"
                  "vorelincfg: vorelin.conf: 2 errors, 0 warnings; nothing written\n");
}

}  // namespace

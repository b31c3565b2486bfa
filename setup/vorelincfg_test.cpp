/*
 * Drives the setup tool in-process through run_vorelincfg, on folders held in memory, and checks
 * exit code, console text, error text and the files left behind. Most tests go through the
 * fixture: they write input files into its folder, call run() with the arguments, and compare
 * listings where nothing may change. Two tests of --check build their own environment instead, one
 * to deny writing to the log file, the other to refuse and record every attempt to change the
 * disk. Files stay in the folder between runs of one test, so the order of writes and runs
 * matters.
 */
#include "setup/vorelincfg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <regex>

#include "setup/command_line.h"
#include "setup/conf_parser.h"
#include "testing/fault_file_system.h"
#include "testing/memory_folder.h"
#include "testing/string_console.h"

namespace {

const char kConf[] =
    "ScanMask     netmail/*.msg\n"
    "LogFile      vorelin.log\n"
    "MainAddress  2:5020/100\n"
    "MacroNText   Vorelin at 2:5020/100\n"
    "Aka          2:5020/100.1\n"
    "Script       route.scr\n"
    "Domain       fidonet outbound 2 1,2,3,4,5,6 Default OwnZonePlain\n";

// Keeps the two streams apart, because the tests also check which of them a text went to.
struct Output {
    int code;
    std::string console;
    std::string errors;
};

struct VorelincfgTest : ::testing::Test {
    testkit::MemoryFolder dir;

    // The consoles are new for each call, so the texts belong to this run alone, while dir keeps
    // what earlier runs wrote.
    Output run(const std::vector<std::string>& args) {
        testkit::StringConsole console;
        testkit::StringConsole errors;
        const platform::Env env{dir.file_system(), platform::system_clock(),
                                platform::posix_program_starter(), console};
        const int code = run_vorelincfg(env, errors, args);
        return {code, console.text(), errors.text()};
    }

    // A snapshot to compare before and after a run: each name in the top folder with its bytes. A
    // folder is entered as "(folder)", so a change to the contents of netmail would not show in
    // its entry.
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const std::string& name : dir.names_in("."))
            names.push_back(name + "=" + (dir.is_directory(name) ? "(folder)" : dir.read(name)));
        return names;
    }
};

// Neither route.scr nor the netmail folder exists here, and the run still ends with 0: writing the
// binary files does not ask for them, as --check does.
TEST_F(VorelincfgTest, WritesTheFourFilesAndDumpsThemBack) {
    dir.write("vorelin.conf", kConf);
    const Output written = run({});
    EXPECT_EQ(written.code, 0);
    EXPECT_EQ(written.errors, "");
    EXPECT_EQ(written.console,
              "Wrote vorelin.cfg, vorelin.aka, vorelin.msk, vorelin.dmn from vorelin.conf "
              "(1 AKA, 1 script, 1 domain)\n");
    // The expected bytes come from the same parser and encoder called directly, so this part shows
    // that the tool stores each image unchanged under its name.
    const ConfParse parse = parse_conf("vorelin.conf", kConf);
    for (const FileImage& image : encode_config_set(parse.set))
        EXPECT_EQ(dir.read(image.name), image.bytes) << image.name;

    const Output dumped = run({"--dump"});
    EXPECT_EQ(dumped.code, 0);
    EXPECT_EQ(dumped.errors, "");
    EXPECT_NE(dumped.console.find("MacroNText          Vorelin at 2:5020/100\n"),
              std::string::npos);
    // The dump is not a copy of the input: the domain was written as fidonet and comes back as
    // @fidonet. The round trip below therefore compares binary files, not texts.
    EXPECT_NE(dumped.console.find("Domain              @fidonet outbound 2 1,2,3,4,5,6 Default "
                                  "OwnZonePlain\n"),
              std::string::npos);

    // The dump written as the text configuration gives the same bytes again.
    const auto before = listing();
    // This run writes the four binary files again, over the ones made from vorelin.conf.
    dir.write("dumped.conf", dumped.console);
    EXPECT_EQ(run({"dumped.conf"}).code, 0);
    std::vector<std::string> after = listing();
    // dumped.conf was added after the first snapshot and would make the lists differ. rfind with
    // position 0 matches at the start of the string only, so this drops entries beginning with
    // "dumped.conf=".
    after.erase(
        std::remove_if(after.begin(), after.end(),
                       [](const std::string& s) { return s.rfind("dumped.conf=", 0) == 0; }),
        after.end());
    EXPECT_EQ(after, before);
}

TEST_F(VorelincfgTest, CheckWritesNothing) {
    dir.write("node.conf", kConf);
    // A run that wrote its files would replace these bytes, and the listing would show it.
    dir.write("vorelin.cfg", "old");
    dir.write("route.scr", "TOADR 2:5020/1\nPACK\n");
    dir.write("netmail/1.msg", "");
    // Eight bytes pass as a whole index record. The table further down shows the other outcomes: 0
    // bytes are an error, and 12 bytes a warning about a cut record.
    dir.write("vorelin.ndx", std::string(8, '\0'));
    const auto before = listing();
    const Output checked = run({"--check", "node.conf"});
    EXPECT_EQ(checked.code, 0);
    EXPECT_EQ(checked.errors, "");
    EXPECT_EQ(checked.console, "node.conf is sound (1 AKA, 1 script, 1 domain); nothing written\n");
    EXPECT_EQ(listing(), before);
}

// Stands for a disk that takes no change at all: a check that tried to
// write anything (the busy flag included) would be caught.
class NoWritesFileSystem final : public testkit::FileSystemWrapper {
public:
    explicit NoWritesFileSystem(platform::FileSystem& base) : FileSystemWrapper(base) {}

    // The refused calls in order, as "open path" or "rename path". A caller that ignored the
    // failure would still be caught by this list.
    std::vector<std::string> attempts;

    // Reading goes through to the wrapped file system, since the check has to read its input; a
    // mode that writes is refused before the base sees it.
    platform::Result<std::unique_ptr<platform::File>> open(const std::string& path,
                                                           platform::OpenMode mode) override {
        if (platform::writes(mode))
            return refuse("open", path);
        return base().open(path, mode);
    }
    platform::Status link(const std::string& from, const std::string&) override {
        return refuse("link", from);
    }
    platform::Status rename(const std::string& from, const std::string&) override {
        return refuse("rename", from);
    }
    platform::Status remove(const std::string& path) override { return refuse("remove", path); }
    // The qualified name calls FileSystem's own version without virtual dispatch, bypassing any
    // override in FileSystemWrapper.
    std::vector<platform::Status> remove_each(const std::vector<std::string>& paths) override {
        return FileSystem::remove_each(paths);
    }
    platform::Status make_directory(const std::string& path) override {
        return refuse("mkdir", path);
    }
    platform::Status sync_file_system(const std::string& path) override {
        return refuse("sync", path);
    }

private:
    // Records the attempt first, then fails with EROFS, the error of a read-only file system. For
    // link and rename the source path is the one recorded.
    platform::Status refuse(const char* what, const std::string& path) {
        attempts.push_back(std::string(what) + " " + path);
        return platform::Status::failure(EROFS);
    }
};

// A table of broken nodes: each finding at its place, errors and warnings
// told apart, and the exit code saying which there were.
TEST_F(VorelincfgTest, CheckFindsWhatARunWouldTripOver) {
    const std::string sound_script = "TOADR 2:5020/1\nPACK\n";
    const std::string one_record(8, '\0');
    // files holds what the node has besides vorelin.conf and netmail; leaving out route.scr or
    // vorelin.ndx is itself the fault in some cases.
    struct Case {
        const char* name;
        std::string conf;
        std::map<std::string, std::string> files;
        int code;
        std::string errors;
    } cases[] = {
        {"sound", kConf, {{"route.scr", sound_script}, {"vorelin.ndx", one_record}}, 0, ""},
        {"scan folder misspelt",
         std::regex_replace(std::string(kConf), std::regex("netmail/"), "netmial/"),
         {{"route.scr", sound_script}, {"vorelin.ndx", one_record}},
         1,
         "vorelin.conf:1: error: ScanMask: folder 'netmial/' does not exist\n"
         "vorelincfg: vorelin.conf: 1 error, 0 warnings; nothing written\n"},
        {"script and log folder missing",
         std::regex_replace(std::string(kConf), std::regex("vorelin.log"), "logs/vorelin.log"),
         {{"vorelin.ndx", one_record}},
         1,
         "vorelin.conf:2: error: LogFile: folder 'logs/' does not exist\n"
         "vorelin.conf:6: error: Script: file 'route.scr' does not exist\n"
         "vorelincfg: vorelin.conf: 2 errors, 0 warnings; nothing written\n"},
        {"log file read-only",
         kConf,
         {{"route.scr", sound_script}, {"vorelin.ndx", one_record}, {"vorelin.log", "old\r\n"}},
         1,
         "vorelin.conf:2: error: LogFile: file 'vorelin.log' is not writable\n"
         "vorelincfg: vorelin.conf: 1 error, 0 warnings; nothing written\n"},
        {"no log levels: the log is never opened",
         std::string(kConf) + "LogLevels 0\n",
         {{"route.scr", sound_script}, {"vorelin.ndx", one_record}, {"vorelin.log", "old\r\n"}},
         0,
         ""},
        {"faults of the text, and the rest is checked too",
         std::string(kConf) + "UueThreshold lots\nAttachDir files\n",
         {{"route.scr", "OUTLG x\n"}},
         1,
         "vorelin.conf:8: error: UueThreshold: 'lots' is not a number\n"
         "vorelin.conf:9: error: AttachDir: folder 'files' does not exist\n"
         "route.scr:1: error: unknown command 'OUTLG' ends the script here\n"
         "vorelin.ndx: warning: there is no node index: every address counts as unlisted (run "
         "KOBLEX)\n"
         "vorelincfg: vorelin.conf: 3 errors, 1 warning; nothing written\n"},
        {"empty index",
         kConf,
         {{"route.scr", sound_script}, {"vorelin.ndx", ""}},
         1,
         "vorelin.ndx: error: the node index is empty or corrupt: every run would end with exit "
         "4 (run KOBLEX)\n"
         "vorelincfg: vorelin.conf: 1 error, 0 warnings; nothing written\n"},
        {"index with a cut record, nodelists missing",
         kConf,
         {{"route.scr", sound_script},
          {"vorelin.ndx", std::string(12, '\0')},
          {"koblex.ctl", "; lists\nNODELIST lists/none.txt\nNODELISTMASKNUMERIC lists/N.*\n"}},
         4,
         "koblex.ctl:2: warning: nodelist 'lists/none.txt' does not exist: KOBLEX would keep "
         "the old index and end with 1\n"
         "koblex.ctl:3: warning: no nodelist matches 'lists/N.*': KOBLEX would keep the old "
         "index and end with 1\n"
         "vorelin.ndx: warning: the node index ends in a cut record (12 bytes); run KOBLEX\n"
         "vorelincfg: vorelin.conf: 0 errors, 3 warnings; nothing written\n"},
    };
    for (const Case& c : cases) {
        // A node of its own for each case, so that a file from one case, such as a log or an
        // index, cannot alter the next.
        testkit::MemoryFolder node;
        node.write("vorelin.conf", c.conf);
        // Gives every case a netmail folder, so the misspelt mask fails for its spelling and the
        // other cases do not fail on ScanMask.
        node.write("netmail/1.msg", "");
        for (const auto& [name, bytes] : c.files)
            node.write(name, bytes);
        testkit::FaultFileSystem fs(node.file_system());
        // Set for all cases, but it shows only where vorelin.log exists and would be opened: the
        // sound case has no such file and passes, and with LogLevels 0 the denied file draws no
        // finding.
        fs.deny_writing("vorelin.log");
        testkit::StringConsole console;
        testkit::StringConsole errors;
        const platform::Env env{fs, platform::system_clock(), platform::posix_program_starter(),
                                console};
        EXPECT_EQ(run_vorelincfg(env, errors, {"--check"}), c.code) << c.name;
        EXPECT_EQ(errors.text(), c.errors) << c.name;
    }
}

TEST_F(VorelincfgTest, CheckNeedsNoWriteAtAll) {
    dir.write("vorelin.conf", kConf);
    // COPY netmail adds a target folder whose writability is checked, and that answer too must be
    // reached without trying a write.
    dir.write("route.scr", "TOADR 2:5020/1\nPACK\nCOPY netmail\n");
    dir.write("netmail/1.msg", "");
    dir.write("vorelin.ndx", std::string(8, '\0'));
    NoWritesFileSystem fs(dir.file_system());
    testkit::StringConsole console;
    testkit::StringConsole errors;
    const platform::Env env{fs, platform::system_clock(), platform::posix_program_starter(),
                            console};
    EXPECT_EQ(run_vorelincfg(env, errors, {"--check"}), 0) << errors.text();
    // Exit code 0 alone would not prove this, because a refused write might have been ignored.
    EXPECT_EQ(fs.attempts, std::vector<std::string>{});
}

TEST_F(VorelincfgTest, AFaultyConfigurationWritesNothingAndSaysWhy) {
    dir.write("vorelin.conf", std::string(kConf) + "UueThreshold lots\nFoo\n");
    dir.write("vorelin.cfg", "old");
    const auto before = listing();
    const Output result = run({});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.console, "");
    EXPECT_EQ(result.errors,
              "vorelin.conf:8: UueThreshold: 'lots' is not a number\n"
              "vorelin.conf:9: unknown keyword 'Foo'\n"
              "vorelincfg: vorelin.conf has 2 errors; nothing written\n");
    EXPECT_EQ(listing(), before);

    // The same faults under --check carry the word "error:", which the writing run leaves out.
    const Output checked = run({"--check"});
    EXPECT_EQ(checked.code, 1);
    EXPECT_EQ(checked.console, "");
    // Compares only the start, up to the end of the Foo line: the 5 covers "Foo", the closing
    // quote and the newline. More findings follow, since route.scr, for one, does not exist here.
    // If Foo were missing, npos + 5 would wrap round to 4 and the comparison would fail.
    EXPECT_EQ(checked.errors.substr(0, checked.errors.find("Foo") + 5),
              "vorelin.conf:8: error: UueThreshold: 'lots' is not a number\n"
              "vorelin.conf:9: error: unknown keyword 'Foo'\n");
    EXPECT_EQ(listing(), before);

    const Output missing = run({"absent.conf"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.errors, "vorelincfg: cannot read absent.conf\n");
}

// Misuse ends with 2, unlike the 1 for a faulty configuration. Help wins even after a file name,
// and x.conf need not exist for it. args must not be empty in a case, because args[0] labels the
// failures.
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
    // The folder started empty, so neither help nor a refused command line may have created
    // anything.
    EXPECT_EQ(listing(), std::vector<std::string>{});
}

// The second case differs from the expected start in its eighth byte, X where the NUL belongs. In
// the third the byte 2 after that NUL is read as the version, and the file gets the version
// message although it is only 12 bytes long; the explicit length keeps the NULs in the string.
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
    // Has to run before the loop, while vorelin.cfg does not exist: a missing file is reported
    // differently from an empty one.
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
    // A value the text form has no word for: the dump prints Yes, and Yes does not turn back into
    // 3.
    record.add_intl_on_pack = 3;
    dir.write("vorelin.cfg", encode_config_file(record));  // no domain file at all
    // The text is still printed, but the exit code is 1 because it could not replace the files.
    // Without a default domain the text form is not accepted at all, so the IntlOnPack difference
    // is not reported yet.
    const Output result = run({"--dump"});
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.console.find("IntlOnPack          Yes\n"), std::string::npos);
    EXPECT_EQ(result.errors,
              "vorelincfg: the text form would not write back the same files:\n"
              "  the text form: no Domain line is marked Default; the tracker needs a default "
              "domain\n");

    // With a default domain in place the text form can be compared with the files, and the
    // IntlOnPack difference is the one complaint left.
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

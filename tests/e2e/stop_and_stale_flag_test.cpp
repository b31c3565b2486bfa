// A run asked to stop by a signal, and a busy flag left by a run that was
// killed or planted by someone: vorelinn and KOBLEX run as their own
// processes in a node.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/process_identity.h"
#include "testing/message_builder.h"
#include "tests/support/held_flag.h"
#include "tests/support/node_dir.h"
#include "tests/support/run_program.h"

namespace {

const std::string kBannerLine =
    "Vorelin 3.10.Beta1/Win32 - netmail tracker for FidoNet-technology networks\n";

struct StopRun : ::testing::Test {
    testsupport::NodeDir node;

    StopRun() {
        node.config.log_mask = 0xFFFF & ~0x0080 & ~0x0002;  // no debug, no reader warnings
        node.scripts.push_back({"test.scr"});
    }

    void write_message(const std::string& name, const std::string& subject) {
        testkit::MessageBuilder m;
        m.header.subject = subject;
        m.from(5020, 200).to(5020, 100);
        m.line("Hello");
        node.write(name, m.bytes());
    }

    testsupport::ProgramResult run(const std::string& program = "vorelinn") {
        node.write_config_files();
        return testsupport::run_program(testsupport::built_program(program), {"/Q"}, node.path());
    }
};

// The script signals the tracker itself, so the signal comes at a known
// point: while the first message is worked on.
TEST_F(StopRun, EachStopSignalFinishesTheMessageRemovesTheFlagAndEndsWithTen) {
    for (const char* signal : {"INT", "TERM", "HUP"}) {
        SCOPED_TRACE(signal);
        // $PPID is the process that started the shell. The script is run by its path, hence the
        // mode 0755 below.
        node.write("signal.sh", std::string("#!/bin/sh\nkill -") + signal + " $PPID\n");
        chmod(node.file("signal.sh").c_str(), 0755);
        write_message("netmail/1.msg", "first");
        write_message("netmail/2.msg", "second");
        // OUTLOG comes after the signal, so its line shows that the current message is still
        // worked to the end.
        node.write("test.scr", "EXEC ./signal.sh\nOUTLOG done ~HS\n");
        const auto result = run();
        EXPECT_EQ(result.exit_code, 10) << result.console;
        EXPECT_FALSE(node.exists("vorelin.bsy"));
        const std::vector<std::string> lines = node.log_lines();
        // Keeps size() - 2 from wrapping around on a short log.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], "- netmail/1.msg done first");
        // Twenty characters reach just to the end of "Stop". As this is the last line and names
        // 1.msg, the second message was not begun.
        EXPECT_EQ(lines.back().substr(0, 20), "! netmail/1.msg Stop");
        // Without this, the lines of the previous signal could satisfy the checks for the next
        // one.
        std::filesystem::remove(node.file("vorelin.log"));
    }
}

// No run holds it locked, so it is stale whatever it holds: the id of a
// process that runs (after a reboot, another program's), another host's,
// an empty flag, any text.
TEST_F(StopRun, AFlagThatNoRunHoldsIsStaleWhateverItHolds) {
    const std::string host = platform::host_name();
    const struct Case {
        std::string flag;
        std::string note;
    } cases[] = {
        {"99999999 " + host + "\n", " (process 99999999 on " + host + ")"},
        {"1 " + host + "\n", " (process 1 on " + host + ")"},  // init runs
        {"99999999 another-host\n", " (process 99999999 on another-host)"},
        {"", ""},
        {"tracker running", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        write_message("netmail/1.msg", "first");
        node.write("test.scr", "OUTLOG seen ~HS\nDELETE\n");
        node.write("vorelin.bsy", c.flag);
        const auto result = run();
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.console,
                  kBannerLine + "Removing stale vorelin.bsy: no run holds it" + c.note + "\n\n");
        EXPECT_EQ(node.log_lines(), (std::vector<std::string>{"- netmail/1.msg seen first",
                                                              "# netmail/1.msg Erased"}));
        EXPECT_FALSE(node.exists("vorelin.bsy"));
        std::filesystem::remove(node.file("vorelin.log"));
    }
}

// A flag that a running program holds is respected, whatever it holds.
TEST_F(StopRun, AHeldFlagIsRespected) {
    const std::string host = platform::host_name();
    for (const std::string& flag : {std::string(), "99999999 " + host + "\n"}) {
        for (const char* program : {"vorelinn", "KOBLEX"}) {
            node.write("vorelin.bsy", flag);
            const testsupport::HeldFlag held(node.file("vorelin.bsy"));
            const auto result = run(program);
            EXPECT_EQ(result.exit_code, 0) << program << " " << flag;
            EXPECT_NE(result.console.find("Vorelin is busy\n"), std::string::npos)
                << program << " " << flag;
            EXPECT_EQ(node.read("vorelin.bsy"), flag);
        }
    }
}

// While a run works, its flag is held: a second run started meanwhile is
// busy, though the first run's process id is in the flag for all to see.
TEST_F(StopRun, ARunHoldsItsFlagWhileItWorks) {
    write_message("netmail/1.msg", "first");
    node.write("second.sh", "#!/bin/sh\n\"" VORELIN_BIN_DIR
                            "/vorelinn\" /Q > second.console 2>&1\n"
                            "echo $? >> second.console\ncat vorelin.bsy >> second.console\n");
    chmod(node.file("second.sh").c_str(), 0755);
    node.write("test.scr", "EXEC ./second.sh\n");
    const auto result = run();
    EXPECT_EQ(result.exit_code, 0) << result.console;
    const std::string second = node.read("second.console");
    EXPECT_NE(second.find("Vorelin is busy\n0\n"), std::string::npos) << second;
    EXPECT_EQ(second.find("Removing stale"), std::string::npos) << second;
    EXPECT_FALSE(node.exists("vorelin.bsy"));
}

TEST_F(StopRun, KoblexTakesAStaleFlagToo) {
    node.write("koblex.ctl", "");
    node.write("vorelin.bsy", "1 " + platform::host_name() + "\n");
    const auto result = run("KOBLEX");
    EXPECT_NE(result.console.find("Removing stale vorelin.bsy: no run holds it (process 1 on " +
                                  platform::host_name() + ")\n"),
              std::string::npos)
        << result.console;
    EXPECT_FALSE(node.exists("vorelin.bsy"));
}

// A directory, a link or a FIFO of the flag's name can be held by no run:
// each program ends at once, says why on standard error, and leaves it (and
// what a link points at) alone. Bounded in time: a FIFO once held the run
// for ever.
TEST_F(StopRun, AFlagThatIsNoFileEndsTheRunWithAClearText) {
    node.write("victim.txt", "victim");
    const struct Case {
        const char* name;
        void (*plant)(const std::filesystem::path& flag);
        const char* what;
    } cases[] = {
        {"directory", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); },
         "a directory"},
        {"link",
         [](const std::filesystem::path& f) { std::filesystem::create_symlink("victim.txt", f); },
         "a symbolic link"},
        {"dangling link",
         [](const std::filesystem::path& f) { std::filesystem::create_symlink("nowhere", f); },
         "a symbolic link"},
        {"FIFO", [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         "not a regular file"},
    };
    node.write("koblex.ctl", "");
    node.write_config_files();
    for (const Case& c : cases) {
        for (const auto& [program, code] : {std::pair{"vorelinn", 9}, std::pair{"KOBLEX", 1}}) {
            SCOPED_TRACE(std::string(c.name) + " " + program);
            const std::filesystem::path flag = node.file("vorelin.bsy");
            c.plant(flag);
            const auto result = testsupport::run_program(testsupport::built_program(program), {},
                                                         node.path(), std::chrono::seconds(20));
            ASSERT_FALSE(result.timed_out);
            EXPECT_EQ(result.exit_code, code) << result.console;
            const std::string text = std::string("vorelin.bsy is ") + c.what +
                                     ", not a busy flag; remove it so that runs can start";
            EXPECT_NE(result.console.find(text), std::string::npos) << result.console;
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(flag)));
            EXPECT_EQ(node.read("victim.txt"), "victim");
            std::filesystem::remove(flag);
        }
    }
}

}  // namespace

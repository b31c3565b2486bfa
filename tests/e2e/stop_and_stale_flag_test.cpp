// A run asked to stop by a signal, and a busy flag left by a run that was
// killed: vorelinn and KOBLEX run as their own processes in a node.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/process_identity.h"
#include "tests/support/message_builder.h"
#include "tests/support/node_dir.h"
#include "tests/support/run_program.h"

namespace {

const std::string kBannerLine =
    "Vorelin 3.10.Beta1/Win32 - netmail tracker for FidoNet-technology networks\n";

// Runs the built programs as separate processes, so that signals, exit codes and the busy flag
// behave as they would for a sysop. Tests put messages, the script and sometimes a flag in place,
// call run() and then look at the console, the log and whether vorelin.bsy is still there.
struct StopRun : ::testing::Test {
    testsupport::NodeDir node;

    StopRun() {
        node.config.log_mask = 0xFFFF & ~0x0080 & ~0x0002;  // no debug, no reader warnings
        node.scripts.push_back({"test.scr"});
    }

    void write_message(const std::string& name, const std::string& subject) {
        testsupport::MessageBuilder m;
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

TEST_F(StopRun, AFlagOfAProcessThatNoLongerRunsIsStale) {
    write_message("netmail/1.msg", "first");
    node.write("test.scr", "OUTLOG seen ~HS\n");
    const std::string host = platform::host_name();
    // The flag holds a process number and a host name. 99999999 is above the highest number Linux
    // gives out (4194304), so no such process can be running.
    node.write("vorelin.bsy", "99999999 " + host + "\n");
    auto result = run();
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.console,
              kBannerLine + "Removing stale vorelin.bsy: process 99999999 no longer runs\n\n");
    EXPECT_EQ(node.log_lines(), std::vector<std::string>{"- netmail/1.msg seen first"});
    EXPECT_FALSE(node.exists("vorelin.bsy"));
}

TEST_F(StopRun, OtherFlagsAreRespected) {
    const std::string host = platform::host_name();
    // Only a flag with exactly a number and this host's name can be judged stale, and only if that
    // process is gone. Each entry misses one of these conditions; process 1 runs as long as the
    // system does.
    const std::string flags[] = {
        "",                         // made by hand
        "1 " + host + "\n",         // a process that runs
        "99999999 another-host\n",  // not ours to judge
        "99999999\n",
        "tracker running",
        "99999999 " + host + " extra",  // other forms
    };
    for (const std::string& flag : flags) {
        for (const char* program : {"vorelinn", "KOBLEX"}) {
            // Written again for each program, so that KOBLEX meets the same flag whatever vorelinn
            // did to it.
            node.write("vorelin.bsy", flag);
            const auto result = run(program);
            EXPECT_EQ(result.exit_code, 0) << program << " " << flag;
            EXPECT_NE(result.console.find("Vorelin is busy\n"), std::string::npos)
                << program << " " << flag;
            // The flag must be neither removed nor rewritten, as it belongs to someone else.
            EXPECT_EQ(node.read("vorelin.bsy"), flag);
        }
    }
}

TEST_F(StopRun, KoblexTakesAStaleFlagToo) {
    node.write("koblex.ctl", "");
    node.write("vorelin.bsy", "99999999 " + platform::host_name() + "\n");
    const auto result = run("KOBLEX");
    // Searches for the one line instead of comparing the whole console, so the rest of KOBLEX's
    // output may change without breaking this test.
    EXPECT_NE(result.console.find("Removing stale vorelin.bsy: process 99999999 no longer runs\n"),
              std::string::npos)
        << result.console;
    EXPECT_FALSE(node.exists("vorelin.bsy"));
}

}  // namespace

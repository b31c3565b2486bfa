// The example node of `make demo` runs cleanly: every program ends with 0,
// the log holds no error, and the mail lands where the scripts send it.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(DemoNode, RunsWithoutErrorsAndDoesItsWork) {
    testsupport::TempDir dir;
    const std::string node = dir.file("node");
    const auto result = testsupport::run_program(
        "/bin/sh", {std::string(VORELIN_SOURCE_DIR) + "/examples/demo.sh", VORELIN_BIN_DIR, node},
        dir.path());
    ASSERT_EQ(result.exit_code, 0) << result.console;

    const std::string log = dir.read("node/vorelin.log");
    ASSERT_FALSE(log.empty());
    size_t lines = 0;
    for (size_t at = 0; at < log.size(); at = log.find("\r\n", at) + 2, ++lines) {
        EXPECT_NE(log[at], '!') << log.substr(at, log.find("\r\n", at) - at);
    }
    EXPECT_GT(lines, 15u);

    for (const char* file :
         {"node/netmail/out/1.msg", "node/netmail/out/2.msg", "node/netmail/bad/1.msg",
          "node/netmail/11.msg", "node/netmail/12.msg", "node/flags/netmail.flg",
          "node/jam/local.jhr", "node/jam/local.jlr",
          // the unpacked mail, packed for the mailer: normal, crash, a point, an attach
          "node/outbound/13a60001.out", "node/outbound/139c0001.cut", "node/outbound/139c0001.out",
          "node/outbound/139c00c8.pnt/00000005.out", "node/outbound/139c0001.flo"}) {
        EXPECT_TRUE(dir.exists(file)) << file;
    }
    for (const char* gone :
         {"node/netmail/1.msg", "node/netmail/2.msg", "node/netmail/4.msg", "node/vorelin.bsy",
          "node/inbound/6a1f0a01.pkt", "node/inbound/6a1f0a02.pkt", "node/netmail/7.msg",
          "node/netmail/10.msg"}) {
        EXPECT_FALSE(dir.exists(gone)) << gone;
    }
    EXPECT_NE(result.console.find("Subject : Bounced message"), std::string::npos);
    EXPECT_EQ(
        dir.read("node/outbound/139c0001.flo"),
        "^" + std::filesystem::canonical(dir.path() / "node/inbound").string() + "/tver.a48\r\n");
    // Every packet the demo shows ends whole.
    EXPECT_EQ(result.console.find("!!!"), std::string::npos) << result.console;
    EXPECT_NE(result.console.find("Subject : Welcome, point"), std::string::npos);
    // It ends with the node's page and where to find it.
    const std::string page =
        std::filesystem::canonical(dir.path() / "node").string() + "/status.html";
    const std::string last_line = "The page of the node: " + page + "\n";
    ASSERT_GE(result.console.size(), last_line.size());
    EXPECT_EQ(result.console.substr(result.console.size() - last_line.size()), last_line);
    EXPECT_NE(dir.read("node/status.html").find("<span id=\"node\">2:5020/100</span>"),
              std::string::npos);
}

}  // namespace

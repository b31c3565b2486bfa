// The hold and try files that binkd writes for a node it cannot reach, read
// back as vorelinview shows them beside mail that waits.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_system.h"
#include "tests/support/local_port.h"
#include "tests/support/peer_process.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "viewer/mailer_state.h"

namespace {

namespace fs = std::filesystem;

// Runs binkd twice against a port that refuses the call and reads the state files after each run:
// the first must leave one failed try and no hold, the second must add the hold.
TEST(BinkdState, HoldAndTriesOfANodeThatRefusesTheCall) {
    const std::optional<std::string> binkd = testsupport::find_peer("binkd");
    if (!binkd)
        GTEST_SKIP() << "binkd is not installed (Debian package binkd)";
    testsupport::TempDir dir;
    const std::string root = dir.path().string();
    fs::create_directories(dir.path() / "outbound.001");
    fs::create_directories(dir.path() / "inbound");
    // The content is filler: the connection is never opened, so the packet only has to exist for
    // binkd to have a reason to call 1:234/56, which is 00ea0038 in hexadecimal.
    dir.write("outbound.001/00ea0038.out", std::string(200, 'x'));
    // Nobody listens on the peer's port: every call is refused. After two
    // failed calls binkd holds the node.
    const int closed_port = testsupport::free_port();
    // `try 2` and `hold 600` are the numbers that the checks below rest on. The domain's default
    // zone is 2, so mail for zone 1 lies in `outbound.001` and not in plain `outbound`.
    dir.write("binkd.cfg", "domain fidonet " + root +
                               "/outbound 2\n"
                               "address 2:5020/100@fidonet\n"
                               "sysname \"T\"\nsysop \"S\"\nlocation \"H\"\n"
                               "nodeinfo 115200,TCP,BINKP\n"
                               "log " +
                               root +
                               "/binkd.log\nloglevel 4\nconlog 0\n"
                               "try 2\nhold 600\n"
                               "iport " +
                               std::to_string(testsupport::free_port()) +
                               "\n"
                               "inbound " +
                               root +
                               "/inbound\n"
                               "inbound-nonsecure " +
                               root +
                               "/inbound\n"
                               "node 1:234/56@fidonet 127.0.0.1:" +
                               std::to_string(closed_port) + " -\n");
    // The waiting packet's path without its extension; the state files for the node share this
    // base name.
    const std::string base = root + "/outbound.001/00ea0038";
    platform::FileSystem& files = platform::posix_file_system();

    const auto first =
        testsupport::run_program(*binkd, {"-p", "binkd.cfg"}, dir.path(), std::chrono::seconds(60));
    ASSERT_EQ(first.exit_code, 0) << dir.read("binkd.log");
    const MailerState once = read_mailer_state(files, base);
    // Must stop the test on failure, since the next lines dereference the value.
    ASSERT_TRUE(once.tries) << dir.read("binkd.log");
    EXPECT_EQ(once.tries->good, 0u);
    EXPECT_EQ(once.tries->bad, 1u);
    EXPECT_EQ(once.tries->last_error, "Connection refused");
    EXPECT_FALSE(once.tries->cut);
    EXPECT_FALSE(once.hold);

    // Taken before the run, so that the moment binkd sets the hold lies between this and the later
    // clock reading. Started at 1000, held at 1003 and checked at 1005, the end of the hold is
    // 1603, within 1600 to 1605.
    const std::time_t before = std::time(nullptr);
    const auto second =
        testsupport::run_program(*binkd, {"-p", "binkd.cfg"}, dir.path(), std::chrono::seconds(60));
    ASSERT_EQ(second.exit_code, 0) << dir.read("binkd.log");
    const MailerState held = read_mailer_state(files, base);
    ASSERT_TRUE(held.hold) << dir.read("binkd.log");
    ASSERT_TRUE(held.hold->until) << held.hold->problem;
    EXPECT_GE(*held.hold->until, before + 600);
    EXPECT_LE(*held.hold->until, std::time(nullptr) + 600);
    ASSERT_TRUE(held.tries);
    EXPECT_EQ(held.tries->last_error, "Connection refused");
}

}  // namespace

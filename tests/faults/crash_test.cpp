// The routing scenario stopped at every change it makes to the disk in
// turn, as a killed process stops there (everything done before stays on
// the disk) or as the power fails there (only what was made durable stays;
// removals may have reached the disk first). After each stop, what the disk
// holds must lose no message and hold no half-written file, and a clean
// rerun over the same files must finish the job.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/busy_flag.h"
#include "platform/process_identity.h"
#include "testing/fault_file_system.h"
#include "testing/file_system_wrapper.h"
#include "testing/fixed_clock.h"
#include "testing/message_builder.h"
#include "testing/string_console.h"
#include "tests/faults/routing_scenario.h"
#include "tests/support/scoped_chdir.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tracker_in_node.h"
#include "tracker/run/vorelinn.h"

namespace {

using testsupport::NodeDir;

// The system's own file system, whose syncs are left to the fault file
// system's model of durability: a real sync per stop would only make the
// test slow.
class UnsyncedFileSystem final : public testkit::FileSystemWrapper {
public:
    UnsyncedFileSystem() : FileSystemWrapper(platform::posix_file_system()) {}
    platform::Status sync_file_system(const std::string&) override { return {}; }
    // One by one and from one thread, as the faults above it count them.
    std::vector<platform::Status> remove_each(const std::vector<std::string>& paths) override {
        return platform::FileSystem::remove_each(paths);
    }
    bool usable_from_any_thread() const override { return false; }
    platform::Status writable(const std::string& path) override { return stat(path).status(); }
};

int run_tracker(platform::FileSystem& fs,
                const std::vector<std::string>& args = {"/Q", "/U", "inbound", "netmail"}) {
    testkit::FixedClock clock{testsupport::kFifthOfMarch};
    testkit::StringConsole console;
    return run_vorelinn(platform::Env{fs, clock, platform::posix_program_starter(), console}, args);
}

// The busy flag as a killed run leaves it: the id of a process that no
// longer runs (this test's own process runs on).
std::string flag_of_a_dead_process() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return std::to_string(child) + " " + platform::host_name() + "\n";
}

std::string joined(const std::vector<std::string>& faults) {
    std::string all;
    for (const std::string& f : faults)
        all += "\n  " + f;
    return all;
}

// The subjects of the messages the journal says were handed over and
// wait for their removal.
std::vector<std::string> handed_over_marks(const std::string& journal) {
    std::vector<std::string> marks;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(journal.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT subject FROM messages WHERE state='handed'", -1, &s,
                               nullptr) == SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW)
                marks.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return marks;
}

enum class Stop { kill, power_loss };

struct CrashTest : ::testing::TestWithParam<Stop> {
    UnsyncedFileSystem disk;
    const std::string dead_flag = flag_of_a_dead_process();

    // The node flags the stopped run held, as its death leaves them.
    void mark_node_flags_dead(const NodeDir& node) const {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(node.path())) {
            const std::string name = std::filesystem::relative(entry.path(), node.path());
            if (entry.path().extension() == ".bsy" && name != "vorelin.bsy" &&
                node.read(name) == own_busy_flag_text())
                node.write(name, dead_flag);
        }
    }

    // With a journal, kept outside the node: the power cut spares what it
    // committed, as SQLite syncs each commit.
    bool with_journal = false;
    // Stops after which the journal said some message was handed over.
    int stops_with_handed_over = 0;

    // The clean run, then a stop at each of its changes in turn.
    void check_every_stop();

    // The scenario stopped at change `n`; the faults found after the stop
    // and after the rerun. False when the run did not reach change `n`.
    bool stop_and_rerun(int n, std::vector<std::string>& faults) {
        NodeDir node;
        testsupport::TempDir journal_dir;
        testsupport::lay_out_routing_node(node);
        if (with_journal) {
            node.config.journal = journal_dir.file("journal.db");
            node.write_config_files();
        }
        testsupport::ScopedChdir here(node.path());
        {
            testkit::FaultFileSystem fs(disk);
            if (GetParam() == Stop::power_loss)
                fs.track_durability("");
            fs.stop_at_change(n);
            run_tracker(fs);
            if (!fs.stopped())
                return false;
            if (GetParam() == Stop::power_loss)
                fs.lose_what_is_not_durable();
        }
        for (const std::string& f : testsupport::routing_faults(node, false))
            faults.push_back("after the stop: " + f);
        const std::vector<std::string> handed =
            with_journal ? handed_over_marks(node.config.journal) : std::vector<std::string>{};
        stops_with_handed_over += !handed.empty();
        if (node.exists("vorelin.bsy"))
            node.write("vorelin.bsy", dead_flag);
        mark_node_flags_dead(node);
        testkit::FaultFileSystem rerun_fs(disk);
        const int code = run_tracker(rerun_fs);
        if (code != 0)
            faults.push_back("the rerun ended with " + std::to_string(code));
        for (const std::string& f : testsupport::routing_faults(node, true))
            faults.push_back("after the rerun: " + f);
        const testsupport::NodeContents after = testsupport::read_node(node);
        // With the journal, every message once: those handed over before
        // the stop are not handed over again, and what a batch that never
        // became durable wrote is taken back before its messages go again.
        for (const testsupport::RoutedMessage& m : testsupport::routed_messages()) {
            const size_t times = testsupport::times_delivered(after, m);
            const bool was_handed = std::find(handed.begin(), handed.end(), m.mark) != handed.end();
            if (with_journal && times != 1)
                faults.push_back("after the rerun: " + m.mark +
                                 (was_handed ? ", handed over before the stop," : "") +
                                 " was delivered " + std::to_string(times) + " times");
        }
        if (!faults.empty())
            for (const std::string& line : node.log_lines())
                faults.push_back("log: " + line);
        return true;
    }
};

TEST_P(CrashTest, AStopAtAnyChangeLosesNoMailAndTheRerunFinishes) {
    check_every_stop();
}

// With the journal, a stop anywhere leaves each message delivered once:
// after a batch was durable and before its originals went, the rerun
// finishes the removals instead of handing them over again; before, it
// takes back what the batch wrote and hands its messages over anew.
TEST_P(CrashTest, WithTheJournalEveryMessageIsDeliveredOnce) {
    with_journal = true;
    check_every_stop();
    EXPECT_GT(stops_with_handed_over, 0) << "some stop came between a commit and the removals";
}

void CrashTest::check_every_stop() {
    int total = 0;
    {
        NodeDir node;
        testsupport::TempDir journal_dir;
        testsupport::lay_out_routing_node(node);
        if (with_journal) {
            node.config.journal = journal_dir.file("journal.db");
            node.write_config_files();
        }
        testsupport::ScopedChdir here(node.path());
        testkit::FaultFileSystem fs(disk);
        ASSERT_EQ(run_tracker(fs), 0);
        total = fs.changes();
        ASSERT_EQ(joined(testsupport::routing_faults(node, true)), "") << "the clean run";
    }
    ASSERT_GT(total, 20);
    int stops = 0;
    int failed = 0;
    for (int n = 1; n <= total + 1; ++n) {
        std::vector<std::string> faults;
        if (!stop_and_rerun(n, faults))
            break;
        ++stops;
        if (!faults.empty() && ++failed <= 5)
            ADD_FAILURE() << "stopped at change " << n << " of " << total << ":" << joined(faults);
    }
    EXPECT_EQ(stops, total) << "a stop at every change of the clean run";
    EXPECT_EQ(failed, 0);
}

INSTANTIATE_TEST_SUITE_P(Stops, CrashTest, ::testing::Values(Stop::kill, Stop::power_loss),
                         [](const ::testing::TestParamInfo<Stop>& info) {
                             return info.param == Stop::kill ? "Killed" : "PowerLost";
                         });

// What carries a message that DELETE then removes must reach the disk
// first: when the sync fails, the message stays, whatever carried it.
TEST(HandOverToDisk, AMessageStaysWhenWhatCarriesItCannotBeFlushed) {
    const struct {
        const char* script;
        const char* done;  // the hand-over's own line
    } cases[] = {
        {"WRITETOJAMECHO jam/local \"Robot\" 2:5020/100 \"All\" notice.tpl \"~HS\"\nDELETE\n",
         "% netmail/1.msg Posted message to JAM"},
        {"ATTACH n 1:234/56\nDELETE\n", "+ netmail/1.msg Attached m7.txt To 1:234/56"},
        {"FREQ 1:234/56\nDELETE\n", "+ netmail/1.msg Requested m7.txt From 1:234/56"},
    };
    for (const auto& c : cases) {
        NodeDir node;
        node.config.log_mask = 0xFFFF & ~0x0080 & ~0x0002;  // no debug, no warnings
        node.config.attach_dir = "files";
        node.scripts.push_back({"test.scr"});
        node.write_config_files();
        node.write("test.scr", c.script);
        node.write("notice.tpl", "A posting.\n");
        node.write("files/m7.txt", "the attached file\n");
        std::filesystem::create_directories(node.path() / "jam");
        testkit::MessageBuilder m;
        m.header.subject = "m7.txt";
        m.from(5020, 200).to(234, 56).attributes(stored_message::kFileAttached);
        m.line("Text");
        const std::string bytes = m.bytes();
        node.write("netmail/1.msg", bytes);
        testsupport::ScopedChdir here(node.path());
        UnsyncedFileSystem disk;
        testkit::FaultFileSystem fs(disk);
        fs.fail_nth(testkit::FsOp::sync, 1);
        EXPECT_EQ(run_tracker(fs, {"/Q"}), 0);
        EXPECT_EQ(node.log_lines(),
                  (std::vector<std::string>{
                      c.done,
                      "! netmail/1.msg Can't flush new files to the disk: cannot sync " +
                          std::string(c.done[0] == '%' ? "jam/" : "outbound.001/") +
                          ": Input/output error",
                      "! netmail/1.msg Message kept: the files carrying it could not be flushed"}))
            << c.script;
        EXPECT_EQ(node.read("netmail/1.msg"), bytes) << c.script;
    }
}

}  // namespace

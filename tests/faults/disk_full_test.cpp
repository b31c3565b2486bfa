// The routing scenario on a small tmpfs filled up to a few pages: at every
// amount of space left, no message is lost, every message that was not
// delivered has its failure logged at '!', and no line says an action
// succeeded that did not. The log lives on another disk, so that it shows
// every line. A rerun with space again finishes the job.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "testing/fixed_clock.h"
#include "testing/string_console.h"
#include "tests/faults/routing_scenario.h"
#include "tests/support/scoped_chdir.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tracker_in_node.h"
#include "tracker/run/vorelinn.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RoutedMessage;

constexpr uint64_t kPage = 4096;

// A tmpfs of `size` mounted on a fresh directory for the life of the
// object; `error` says why not when it could not be mounted.
class SmallTmpfs {
public:
    explicit SmallTmpfs(const std::string& size) {
        if (::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0)
            mounted_ = true;
        else
            error = std::strerror(errno);
    }
    ~SmallTmpfs() {
        if (mounted_)
            ::umount2(dir_.path().c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const fs::path& path() const { return dir_.path(); }
    std::string error;

private:
    testsupport::TempDir dir_;
    bool mounted_ = false;
};

// A node directory made inside `where`: NodeDir makes its own in the
// temporary directory, which TMPDIR names.
struct NodeIn {
    explicit NodeIn(const fs::path& where) : saved(getenv("TMPDIR") ? getenv("TMPDIR") : "") {
        setenv("TMPDIR", where.c_str(), 1);
        node = std::make_unique<testsupport::NodeDir>();
        if (saved.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", saved.c_str(), 1);
    }
    std::string saved;
    std::unique_ptr<testsupport::NodeDir> node;
};

// Fills the file system of `path` to the last byte, then gives back `pages`.
void fill_leaving(const fs::path& filler, uint64_t pages) {
    {
        std::ofstream out(filler, std::ios::binary);
        const std::string block(kPage, 'x');
        while (out.write(block.data(), block.size()))
            out.flush();
    }
    const uint64_t size = fs::file_size(filler);
    fs::resize_file(filler, size > pages * kPage ? size - pages * kPage : 0);
}

int run_tracker() {
    testkit::FixedClock clock{testsupport::kFifthOfMarch};
    testkit::StringConsole console;
    return run_vorelinn(platform::Env{platform::posix_file_system(), clock,
                                      platform::posix_program_starter(), console},
                        {"/Q", "/U", "inbound", "netmail"});
}

// Which input each message path of the log stands for: the stored inputs
// are numbered in layout order, the unpacked ones follow in packet order.
std::map<std::string, const RoutedMessage*> inputs_by_path() {
    std::map<std::string, const RoutedMessage*> by_path;
    int number = 1;
    for (const RoutedMessage& m : testsupport::routed_messages())
        if (!m.in_packet)
            by_path["netmail/" + std::to_string(number++) + ".msg"] = &m;
    for (const RoutedMessage& m : testsupport::routed_messages())
        if (m.in_packet)
            by_path["netmail/" + std::to_string(number++) + ".msg"] = &m;
    return by_path;
}

const char* const kSuccessTexts[] = {"Moved to",
                                     "Copied to",
                                     "Packed to",
                                     "Bounced to",
                                     "Forwarded to",
                                     "Attached",
                                     "Posted message to JAM",
                                     "Erased"};

// "L path text" split; nothing for a line without a message path.
struct LogLine {
    char level;
    std::string path;
    std::string text;
};

std::vector<LogLine> parsed(const std::vector<std::string>& lines) {
    std::vector<LogLine> out;
    for (const std::string& line : lines) {
        const size_t space = line.find(' ', 2);
        if (line.size() < 3 || space == std::string::npos)
            continue;
        out.push_back({line[0], line.substr(2, space - 2), line.substr(space + 1)});
    }
    return out;
}

struct FullDiskRun {
    std::vector<std::string> faults;  // in words
    int failures_logged = 0;          // '!' lines
};

FullDiskRun run_with_pages_left(const SmallTmpfs& disk, uint64_t pages) {
    FullDiskRun run;
    std::vector<std::string>& faults = run.faults;
    testsupport::TempDir log_dir;  // on another disk
    NodeIn in(disk.path());
    testsupport::NodeDir& node = *in.node;
    node.config.log_file = log_dir.file("vorelin.log");
    testsupport::lay_out_routing_node(node);
    testsupport::ScopedChdir here(node.path());
    const fs::path filler = disk.path() / "filler";
    fill_leaving(filler, pages);

    const int code = run_tracker();
    if (code != 0)
        faults.push_back("the run ended with " + std::to_string(code));
    const testsupport::NodeContents c = testsupport::read_node(node);
    for (const std::string& f : testsupport::routing_faults(node, false))
        faults.push_back(f);

    const std::vector<LogLine> log = parsed(node.log_lines());
    for (const LogLine& l : log)
        run.failures_logged += l.level == '!';
    const auto by_path = inputs_by_path();
    for (const LogLine& l : log) {
        const auto input = by_path.find(l.path);
        if (input == by_path.end())
            continue;
        // A copy is not the delivery of its route: the file itself must be there.
        const std::string copied = "Copied to ";
        if (l.text.rfind(copied, 0) == 0) {
            if (!node.exists(l.text.substr(copied.size())))
                faults.push_back("logged \"" + l.text + "\", but there is no such file");
            continue;
        }
        for (const char* success : kSuccessTexts)
            if (l.text.rfind(success, 0) == 0 && !testsupport::delivered(c, *input->second))
                faults.push_back("logged \"" + l.text + "\" for " + input->second->mark +
                                 ", which was not delivered");
    }
    for (const auto& [path, input] : by_path) {
        if (testsupport::delivered(c, *input))
            continue;
        bool said = false;
        for (const LogLine& l : log)
            said = said || (l.level == '!' &&
                            (l.path == path ||
                             (input->in_packet && l.text.find("unpack") != std::string::npos)));
        if (!said)
            faults.push_back(input->mark + " was not delivered and no '!' line says why");
    }

    fs::remove(filler);
    if (node.exists("vorelin.bsy"))
        faults.push_back("the busy flag was left behind");
    const int rerun = run_tracker();
    if (rerun != 0)
        faults.push_back("the rerun ended with " + std::to_string(rerun));
    for (const std::string& f : testsupport::routing_faults(node, true))
        faults.push_back("after the rerun: " + f);
    return run;
}

TEST(DiskFull, NoMailIsLostAndEveryFailureIsLoggedWhateverSpaceIsLeft) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small tmpfs needs root (CI runs as root); "
                        "the full disk was not tried";
    SmallTmpfs disk("1m");
    if (!disk.mounted())
        GTEST_SKIP() << "a tmpfs could not be mounted here (" << disk.error
                     << "); the full disk was not tried";

    // From no page left to enough for the whole run.
    int failed = 0;
    std::vector<int> failures_logged;
    for (uint64_t pages = 0; pages <= 24; ++pages) {
        const FullDiskRun run = run_with_pages_left(disk, pages);
        failures_logged.push_back(run.failures_logged);
        std::string all;
        for (const std::string& f : run.faults)
            all += "\n  " + f;
        if (!run.faults.empty() && ++failed <= 5)
            ADD_FAILURE() << pages << " pages left:" << all;
    }
    EXPECT_GT(failures_logged.front(), 0) << "a full disk fails the run";
    EXPECT_EQ(failures_logged.back(), 0) << "the last amount is enough for the whole run";
    EXPECT_EQ(failed, 0);
}

}  // namespace

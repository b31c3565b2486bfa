// vorelinview over the example node after a run: every file the suite
// wrote reads as sound, the JSON is valid, and the node keeps every byte and
// every modification time, its journal and the place beside it included.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "tests/support/json_syntax.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// State of one path in a snapshot. The defaulted comparison covers content and modification time;
// for a directory bytes stays empty, so its time alone counts.
struct Entry {
    std::string bytes;
    fs::file_time_type modified;
    bool operator==(const Entry&) const = default;
};

// Maps each path below root to its state. Since the path is the key, comparing two snapshots also
// finds files that were added, removed or renamed, not just changed ones.
std::map<std::string, Entry> snapshot(const fs::path& root) {
    std::map<std::string, Entry> entries;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        Entry entry;
        // Directories are recorded too: creating or deleting a file changes the time of the
        // directory that holds it, even when the file is gone again afterwards.
        entry.modified = fs::last_write_time(e.path());
        if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary);
            entry.bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        entries[e.path().string()] = entry;
    }
    return entries;
}

// What the viewer is given: every message, packet, JAM base, index and
// configuration file of the node, and its outbound tree.
std::vector<std::vector<std::string>> views_of(const fs::path& node) {
    // Paths are relative to the node because the viewer is started with the node as its working
    // directory. These eight views are fixed; the walk below adds one for each message, packet and
    // flow file it finds.
    std::vector<std::vector<std::string>> views = {
        {"vorelin.ndx", "--find", "2:5020/300"},
        {"vorelin.cfg"},
        {"--kind", "config", "."},
        {"jam/local.jhr"},
        {"outbound"},
        {"--journal"},
        {"--journal", "--runs"},
        {"--journal", "--address", "2:*", "--since", "2000-01-01"},
    };
    for (const auto& e : fs::recursive_directory_iterator(node)) {
        const std::string ext = e.path().extension().string();
        if (ext == ".msg" || ext == ".out" || ext == ".cut" || ext == ".flo")
            views.push_back({fs::relative(e.path(), node).string()});
    }
    return views;
}

TEST(Vorelinview, ShowsTheExampleNodeAsSoundAndChangesNothing) {
    testsupport::TempDir dir;
    const fs::path node = dir.path() / "node";
    const auto demo = testsupport::run_program(
        "/bin/sh",
        {std::string(VORELIN_SOURCE_DIR) + "/examples/demo.sh", VORELIN_BIN_DIR, node.string()},
        dir.path());
    // Without a complete example node the remaining checks mean nothing, so the test stops here
    // and shows the script's output.
    ASSERT_EQ(demo.exit_code, 0) << demo.console;

    // Times are set 400 days back before the snapshot is taken. A file the viewer rewrites with
    // the same bytes would then get a clearly different time, however coarse the file system's
    // clock is.
    const auto old_time = fs::last_write_time(node) - std::chrono::hours(24 * 400);
    for (const auto& e : fs::recursive_directory_iterator(node))
        fs::last_write_time(e.path(), old_time);
    const auto before = snapshot(node);

    const auto views = views_of(node);
    // Eight views are fixed, so more than 12 means that the walk found at least five files. This
    // guards against a demo run that ended well but produced little.
    ASSERT_GT(views.size(), 12u);
    for (const auto& args : views) {
        SCOPED_TRACE(args.back());
        const auto text =
            testsupport::run_program(testsupport::built_program("vorelinview"), args, node);
        EXPECT_EQ(text.exit_code, 0) << text.console;
        // The newlines on both sides make this match a whole line, not part of a longer one.
        EXPECT_NE(text.console.find("\ndamage: (none)\n"), std::string::npos) << text.console;
        std::vector<std::string> json_args = args;
        // The same view is asked for again as JSON, so each set of arguments is run twice.
        json_args.push_back("--json");
        const auto json =
            testsupport::run_program(testsupport::built_program("vorelinview"), json_args, node);
        EXPECT_EQ(json.exit_code, 0);
        EXPECT_TRUE(testsupport::is_json(json.console)) << json.console;
    }
    // Compared once after all the views, so a change made by either output form of any of them
    // fails here.
    EXPECT_TRUE(snapshot(node) == before);
}

// The README's examples of the journal's output are what the viewer says
// after the example node's run, but for the times of that run.
TEST(Vorelinview, JournalExamplesOfTheReadmeAreWhatItShows) {
    std::ifstream readme(std::string(VORELIN_SOURCE_DIR) + "/README.md");
    const std::string text{std::istreambuf_iterator<char>(readme), {}};
    // Group 1 is the argument list from --journal to the end of the line, group 2 the output up to
    // the next fence. The lazy *? stops at the first closing fence, and [\s\S] is used because a
    // dot does not match a newline.
    const std::regex example("```\\n\\$ vorelinview (--journal[^\\n]*)\\n([\\s\\S]*?)```");
    // Matches a date, a time of day and an offset from UTC, the parts that differ from run to run.
    const std::regex time("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d [+-]\\d{4}");
    testsupport::TempDir dir;
    const fs::path node = dir.path() / "node";
    const auto demo = testsupport::run_program(
        "/bin/sh",
        {std::string(VORELIN_SOURCE_DIR) + "/examples/demo.sh", VORELIN_BIN_DIR, node.string()},
        dir.path());
    ASSERT_EQ(demo.exit_code, 0) << demo.console;
    int examples = 0;
    // The iterator refers to text and example without copying them, so both must be named objects
    // that outlive the loop.
    for (std::sregex_iterator it(text.begin(), text.end(), example), end; it != end; ++it) {
        ++examples;
        const std::string command = (*it)[1];
        SCOPED_TRACE(command);
        std::vector<std::string> args;
        // The command is split at white space only, so an example with a quoted argument
        // containing spaces would not be passed on correctly.
        std::istringstream words(command);
        for (std::string word; words >> word;)
            args.push_back(word);
        const auto shown =
            testsupport::run_program(testsupport::built_program("vorelinview"), args, node);
        EXPECT_EQ(shown.exit_code, 0);
        // Times on both sides become the word TIME; everything else, spacing included, has to
        // agree exactly.
        EXPECT_EQ(std::regex_replace(shown.console, time, "TIME"),
                  std::regex_replace(std::string((*it)[2]), time, "TIME"));
    }
    // If the README's layout changed so that the pattern matched nothing, the loop would pass
    // without checking anything. The count prevents that.
    EXPECT_EQ(examples, 2);
}

// The status of the example node after its run, from the journal vorelinn
// wrote, its outbound and its log: every part can be read, the figures are
// the run's, and the report changes nothing.
TEST(Vorelinview, StatusOfTheExampleNodeAfterItsRun) {
    testsupport::TempDir dir;
    const fs::path node = dir.path() / "node";
    const auto demo = testsupport::run_program(
        "/bin/sh",
        {std::string(VORELIN_SOURCE_DIR) + "/examples/demo.sh", VORELIN_BIN_DIR, node.string()},
        dir.path());
    ASSERT_EQ(demo.exit_code, 0) << demo.console;
    // Taken after the demo and before the first report, so the comparison at the end covers both
    // the text and the JSON report.
    const auto before = snapshot(node);
    const auto text =
        testsupport::run_program(testsupport::built_program("vorelinview"), {"--report"}, node);
    ASSERT_EQ(text.exit_code, 0) << text.console;
    // Most parts span several lines to tie a figure to its owner: "packets: 2" counts only when it
    // follows the address 2:5020/1. Figures not listed here are left open.
    for (const char* part : {
             "kind: status\nnode: 2:5020/100\n",
             // The crash and the normal packet and the attach of 2:5020/1.
             "    address: 2:5020/1\n    late: no\n    busy: no\n    packets: 2\n",
             "    attaches: 1\n    attach bytes: 61\n",
             "    node: 2:5020/1\n    packed:\n      last day: 2\n",
             "    node: 2:5020/300\n    packed:\n      last day: 0\n      last 7 days: 0\n"
             "      last 30 days: 0\n    bounced:\n      last day: 1\n",
             "    messages: 10\n    errors: 0\n",
             "  unlisted:\n    [1]\n      address: 2:5099/1\n      as sender: 0\n"
             "      as destination: 1\n",
             "  kept for the next run: (none)\nnotes: (none)\n",
         }) {
        EXPECT_NE(text.console.find(part), std::string::npos) << part << text.console;
    }
    const auto json = testsupport::run_program(testsupport::built_program("vorelinview"),
                                               {"--report", "--json"}, node);
    EXPECT_EQ(json.exit_code, 0);
    EXPECT_TRUE(testsupport::is_json(json.console)) << json.console;
    EXPECT_TRUE(snapshot(node) == before);
}

// The directory holds no a.msg, yet the complaint is about -x: options are refused before the file
// matters. Standard error arrives in console here, as run_program joins the two streams.
TEST(Vorelinview, RefusesAnUnknownOptionOnStandardError) {
    testsupport::TempDir dir;
    const auto run = testsupport::run_program(testsupport::built_program("vorelinview"),
                                              {"-x", "a.msg"}, dir.path());
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.console, "vorelinview: unknown option -x\nTry vorelinview --help.\n");
}

}  // namespace

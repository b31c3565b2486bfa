// A dry run (/N) over the whole example node, laid out as `make demo` lays
// it out, /U and the pack scripts included: not one byte, name or time on
// the disk changes, and what it shows is what a real run over a copy of the
// node then really does, file by file and log line by log line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "testing/message_builder.h"
#include "tests/support/node_dir.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tree_snapshot.h"

namespace {

namespace fs = std::filesystem;
using testsupport::built_program;
using testsupport::run_program;

// The example node with its configuration compiled, its nodelist indexed and
// the mailer's inbound holding two fresh packets.
fs::path lay_out_example_node(const fs::path& where) {
    fs::copy(fs::path(VORELIN_SOURCE_DIR) / "examples/node", where, fs::copy_options::recursive);
    for (const char* folder : {"netmail/out", "netmail/bad", "flags", "jam", "outbound", "inbound"})
        fs::create_directories(where / folder);
    for (const auto& [program, args] :
         std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"vorelincfg", {}}, {"KOBLEX", {}}, {"make_incoming", {"inbound"}}}) {
        const auto result = run_program(built_program(program), args, where);
        EXPECT_EQ(result.exit_code, 0) << program << "\n" << result.console;
    }
    return fs::canonical(where);
}

// The lines the dry run showed, "Dry run : " taken off, in order.
std::vector<std::string> shown_lines(const std::string& console) {
    std::vector<std::string> lines;
    const std::string tag = "Dry run : ";
    for (size_t at = 0; at < console.size();) {
        size_t end = console.find('\n', at);
        if (end == std::string::npos)
            end = console.size();
        const std::string line = console.substr(at, end - at);
        if (line.rfind(tag, 0) == 0)
            lines.push_back(line.substr(tag.size()));
        at = end + 1;
    }
    return lines;
}

// A log line without its level's date and time, the node's own path as NODE.
std::string comparable_log_line(std::string line, const fs::path& node) {
    static const std::regex stamp("^(.) \\d\\d \\w\\w\\w \\d\\d:\\d\\d:\\d\\d VRLN ");
    line = std::regex_replace(line, stamp, "$1 ");
    for (size_t at; (at = line.find(node.string())) != std::string::npos;)
        line.replace(at, node.string().size(), "NODE");
    return line;
}

// A path the run named, relative to the node.
std::string in_node(const std::string& path, const fs::path& node) {
    return fs::path(path).is_absolute() ? fs::relative(path, node).string()
                                        : fs::path(path).lexically_normal().string();
}

// The files of a node with their sizes; the log is left out.
using Sizes = std::map<std::string, uint64_t>;

Sizes file_sizes(const fs::path& node) {
    Sizes sizes;
    for (const auto& entry : fs::recursive_directory_iterator(node)) {
        const std::string name = fs::relative(entry.path(), node).string();
        if (entry.is_regular_file() && name != "vorelin.log")
            sizes[name] = entry.file_size();
    }
    return sizes;
}

// The node as the dry run said it would leave it: its files before, with
// every change shown applied. Fails the test on a line it cannot read.
Sizes sizes_after_shown_changes(Sizes sizes, const std::vector<std::string>& shown,
                                const fs::path& node) {
    static const std::regex create("would (create|replace|write) (.+) \\((\\d+) bytes?\\)");
    static const std::regex append("would append (\\d+) bytes? to (.+)");
    static const std::regex write_into(
        "would write \\d+ bytes? into (.+) at offset \\d+(?: \\(\\d+ -> (\\d+) bytes?\\))?");
    static const std::regex remove("would remove (.+)");
    static const std::regex rename("would rename (.+) to (.+)");
    static const std::regex link("would link (.+) to (.+)");  // the new name, then the file
    static const std::regex make_directory("would make directory (.+)");
    std::smatch m;
    for (const std::string& line : shown) {
        if (line.rfind("would log ", 0) == 0 || line.rfind("nothing on the disk", 0) == 0 ||
            line.rfind("would write the journal ", 0) == 0 ||
            line.find(" shown, none made") != std::string::npos ||
            std::regex_match(line, m, make_directory)) {
            continue;
        }
        if (std::regex_match(line, m, write_into)) {
            if (m[2].matched)
                sizes[in_node(m[1], node)] = std::stoull(m[2]);
        } else if (std::regex_match(line, m, create)) {
            sizes[in_node(m[2], node)] = std::stoull(m[3]);
        } else if (std::regex_match(line, m, append)) {
            sizes[in_node(m[2], node)] += std::stoull(m[1]);
        } else if (std::regex_match(line, m, remove)) {
            EXPECT_EQ(sizes.erase(in_node(m[1], node)), 1u) << line;
        } else if (std::regex_match(line, m, rename)) {
            const std::string from = in_node(m[1], node);
            sizes[in_node(m[2], node)] = sizes[from];
            sizes.erase(from);
        } else if (std::regex_match(line, m, link)) {
            sizes[in_node(m[1], node)] = sizes[in_node(m[2], node)];
        } else {
            ADD_FAILURE() << "a line the test cannot read: " << line;
        }
    }
    return sizes;
}

std::vector<std::string> log_lines(const std::string& log, const fs::path& node) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < log.size();) {
        const size_t end = log.find("\r\n", at);
        lines.push_back(comparable_log_line(log.substr(at, end - at), node));
        at = end + 2;
    }
    return lines;
}

std::vector<std::string> shown_log_lines(const std::vector<std::string>& shown,
                                         const fs::path& node) {
    std::vector<std::string> lines;
    for (const std::string& line : shown) {
        if (line.rfind("would log ", 0) == 0)
            lines.push_back(comparable_log_line(line.substr(10), node));
    }
    return lines;
}

TEST(DryRun, OverTheExampleNodeChangesNothingAndShowsWhatTheRealRunDoes) {
    testsupport::TempDir dir;
    // Names of one length: the flow file and the attach's subject hold the
    // inbound's full path.
    const fs::path dry = lay_out_example_node(dir.path() / "node1");
    const fs::path real = dir.path() / "node2";
    fs::copy(dry, real, fs::copy_options::recursive);

    const testsupport::TreeSnapshot untouched = testsupport::snapshot_tree(dry);
    const Sizes sizes_before = file_sizes(dry);
    const auto dry_run = run_program(built_program("vorelinn"),
                                     {"/N", "/U", (dry / "inbound").string(), "netmail"}, dry);
    ASSERT_EQ(dry_run.exit_code, 0) << dry_run.console;
    EXPECT_EQ(testsupport::snapshot_difference(untouched, testsupport::snapshot_tree(dry)), "");

    // The trace on top changes nothing either.
    const auto traced =
        run_program(built_program("vorelinn"),
                    {"/n", "/Q", "/t", "/U", (dry / "inbound").string(), "netmail"}, dry);
    ASSERT_EQ(traced.exit_code, 0) << traced.console;
    EXPECT_NE(traced.console.find("Trace : scripts/pack.scr:7: TOADR 2:5020/1 2:5030/1"),
              std::string::npos)
        << traced.console;
    EXPECT_EQ(testsupport::snapshot_difference(untouched, testsupport::snapshot_tree(dry)), "");

    const auto real_run = run_program(built_program("vorelinn"),
                                      {"/U", (real / "inbound").string(), "netmail"}, real);
    ASSERT_EQ(real_run.exit_code, 0) << real_run.console;

    const std::vector<std::string> shown = shown_lines(dry_run.console);
    // What the dry run showed, applied to the node, is the node the real run
    // left: the same files, of the same sizes.
    // The journal is written by SQLite, past the seams: the dry run names it.
    Sizes real_sizes = file_sizes(real);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "would write the journal vorelin.journal"),
              shown.end());
    EXPECT_EQ(real_sizes.erase("vorelin.journal"), 1u);
    EXPECT_EQ(sizes_after_shown_changes(sizes_before, shown, dry), real_sizes) << dry_run.console;
    // And it would have logged what the real run logged.
    EXPECT_EQ(shown_log_lines(shown, dry), log_lines(dir.read("node2/vorelin.log"), real));

    // A few of the changes by name, as a sysop reads them.
    for (const std::string& change :
         std::vector<std::string>{"would create vorelin.bsy", "would remove netmail/1.msg",
                                  "would link netmail/out/1.msg to netmail/1.msg",
                                  "would create outbound/13a60001.out", "would remove vorelin.bsy",
                                  "would remove " + (dry / "inbound/6a1f0a01.pkt").string()}) {
        EXPECT_NE(dry_run.console.find("Dry run : " + change), std::string::npos) << change;
    }
}

// Runs end in many ways; none of them changes the disk in a dry run, and
// a program EXEC would start is shown, not started.
TEST(DryRun, ProgramsAndFatalEndsChangeNothingEither) {
    struct Case {
        const char* name;
        std::vector<std::string> scripts;
        int code;
        std::vector<std::string> shown;  // each of these among the lines shown
    } cases[] = {
        {"EXEC",
         {"test.scr"},
         0,
         {"would run /bin/touch made-by-exec", "would create vorelin.bsy", "would log @",
          "Executed '/bin/touch made-by-exec'", "would remove vorelin.bsy"}},
        {"a script that is missing",
         {"test.scr", "missing.scr"},
         5,
         {"would log ! ", "Can't open script missing.scr", "would remove vorelin.bsy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::NodeDir node;
        for (const std::string& script : c.scripts)
            node.scripts.push_back({script});
        node.write_config_files();
        node.write("test.scr", "EXEC /bin/touch made-by-exec\nOUTLOG ran ~HS\n");
        testkit::MessageBuilder message;
        message.from(5020, 1).to(5020, 100).line("Hello");
        node.write("netmail/1.msg", message.bytes());
        const testsupport::TreeSnapshot before = testsupport::snapshot_tree(node.path());

        const auto result = run_program(built_program("vorelinn"), {"/N"}, node.path());
        EXPECT_EQ(result.exit_code, c.code) << result.console;
        for (const std::string& text : c.shown)
            EXPECT_NE(result.console.find(text), std::string::npos) << text << "\n"
                                                                    << result.console;
        EXPECT_EQ(testsupport::snapshot_difference(before, testsupport::snapshot_tree(node.path())),
                  "");
    }
}

}  // namespace

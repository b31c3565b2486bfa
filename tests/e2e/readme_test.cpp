// The guide's script examples and command reference, and the README's first
// steps, are part of what sysops rely on: the examples run as shown, the
// reference lists exactly the commands the tracker knows, and the start of a
// node works as typed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "common/command_table.h"
#include "testing/message_builder.h"
#include "tests/support/node_dir.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

// Checks the guide and the README against the program itself: the command reference row by row
// against the table, the example scripts by running them on a small node, and the first steps by
// handing their shell block to /bin/sh. The tests get their text through source_file() and cut out
// what they need by markers or fences. A file that cannot be opened gives an empty string here and
// no error, so each test asserts that its marker or script name was found before it goes on.
std::string source_file(const std::string& name) {
    std::ifstream in(std::string(VORELIN_SOURCE_DIR) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string readme() {
    return source_file("README.md");
}

std::string guide() {
    return source_file("doc/guide.md");
}

// The guide's fenced blocks marked "vorelin-script NAME", by name.
std::map<std::string, std::string> readme_scripts() {
    std::map<std::string, std::string> scripts;
    // Must be a named string: the regex iterators point into it, and a temporary would be gone
    // after the first statement.
    const std::string text = guide();
    // The body is matched with [\s\S] because a dot stops at a line end, and lazily so that it
    // ends at the nearest closing fence. A greedy match would run on to the last fence of the
    // guide.
    const std::regex block("```vorelin-script ([^\\n]+)\\n([\\s\\S]*?)```");
    for (std::sregex_iterator it(text.begin(), text.end(), block), end; it != end; ++it) {
        // Of two blocks with the same name the later one wins.
        scripts[(*it)[1]] = (*it)[2];
    }
    return scripts;
}

TEST(Guide, CommandReferenceMatchesTheCommandTable) {
    const std::string text = guide();
    // Just the start of the opening marker is searched for, so the comment may go on with other
    // words.
    const size_t begin = text.find("<!-- command reference");
    const size_t end = text.find("<!-- end of command reference -->");
    ASSERT_NE(begin, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    const std::string table = text.substr(begin, end - begin);
    // The argument cell may be empty, and the second group then gives an empty string. Such a cell
    // must be exactly two blanks wide, as in "| `X` |  |", because the blanks on both sides of the
    // missing text are still required. Heading rows have no backquotes and do not match.
    const std::regex row("\\| `([^`]+)` \\| (?:`([^`]*)`)? \\|");
    std::vector<std::pair<std::string, std::string>> documented;
    for (std::sregex_iterator it(table.begin(), table.end(), row), e; it != e; ++it) {
        documented.emplace_back((*it)[1], (*it)[2]);
    }
    // Has to stop the test on a mismatch: the loop below indexes the documented rows up to
    // kKeywordCount and would run past the end of a shorter list.
    ASSERT_EQ(documented.size(), static_cast<size_t>(kKeywordCount));
    for (int i = 0; i < kKeywordCount; ++i) {
        const CommandRow& command = kCommandRows[i];
        // Rows are compared by position, so the guide must also keep the order of the table.
        EXPECT_EQ(documented[i].first, command.keyword);
        EXPECT_EQ(documented[i].second, argument_summary(command.arguments)) << command.keyword;
    }
}

TEST(Guide, ExampleScriptsDoWhatTheTextSays) {
    const auto scripts = readme_scripts();
    ASSERT_EQ(scripts.count("unlisted.scr"), 1u);
    ASSERT_EQ(scripts.count("watch.scr"), 1u);

    testsupport::NodeDir node;
    node.config.log_mask = 0x0001 | 0x0004 | 0x0008;  // errors, script texts, message changes
    // The order counts: each message goes through unlisted.scr first and watch.scr second, and the
    // expected log follows that.
    node.scripts = {{"unlisted.scr"}, {"watch.scr"}};
    // Node 2:5020/100 is the destination of messages 2 and 3, so they count as listed, while
    // 2:5030/7 is left out on purpose to make message 1 unlisted.
    node.index = {{2, 5020, 1, 0}, {2, 5020, 2, 0}, {2, 5020, 100, 0}};
    node.write_config_files();
    for (const auto& [name, text] : scripts)
        node.write(name, text);

    auto message = [](uint16_t from_node, uint16_t to_net, uint16_t to_node,
                      const std::string& subject) {
        testkit::MessageBuilder m;
        m.from(5020, from_node).to(to_net, to_node);
        m.header.subject = subject;
        // INTL names the destination first and the sender second: message(1, 5030, 7, ...) gives
        // "INTL 2:5030/7 2:5020/1".
        m.kludge("INTL 2:" + std::to_string(to_net) + "/" + std::to_string(to_node) + " 2:5020/" +
                 std::to_string(from_node));
        m.kludge("MSGID: 2:5020/" + std::to_string(from_node) + " 1234abcd");
        m.line("Hello");
        return m.bytes();
    };
    node.write("netmail/1.msg",
               message(1, 5030, 7, "Re: URGENT fix"));             // unlisted, watched, urgent
    node.write("netmail/2.msg", message(2, 5020, 100, "hello"));   // listed, watched
    node.write("netmail/3.msg", message(3, 5020, 100, "urgent"));  // listed, not watched

    const auto result =
        testsupport::run_program(testsupport::built_program("vorelinn"), {"/Q"}, node.path());
    EXPECT_EQ(result.exit_code, 0) << result.console;
    // Message 1 is caught by both scripts, message 2 by watch.scr alone, and message 3 must leave
    // no line at all.
    const std::vector<std::string> expected = {
        "- netmail/1.msg Unlisted destination 2:5030/7 for Addressee, from Sender (2:5020/1)",
        "# netmail/1.msg Seting HLD Flag",
        "- netmail/1.msg <watch>urgent mail from 2:5020/1: Re: URGENT fix",
        "# netmail/1.msg Seting CRA Flag",
        "- netmail/2.msg <watch>mail from 2:5020/2: hello",
        "# netmail/2.msg Seting RCV Flag",
    };
    EXPECT_EQ(node.log_lines(), expected);
    // Decodes the header from the stored file, so the flags are proved to have been saved and not
    // merely logged.
    const auto attributes = [&](const std::string& name) {
        return decode_message_header(node.read("netmail/" + name)).attributes;
    };
    // HLD is 0x0200 and CRA is 0x0002, together 0x0202: the flag set by the second script must not
    // wipe out the first one.
    EXPECT_EQ(attributes("1.msg"), 0x0202);
    EXPECT_EQ(attributes("2.msg"), 0x0004);
    EXPECT_EQ(attributes("3.msg"), 0x0000);
}

// "Starting a node from the example", typed as it stands: only the two
// folders it names are moved into the test's own, and the programs are the
// ones just built.
TEST(Readme, StartingANodeFromTheExampleWorksAsTyped) {
    const std::string text = readme();
    const size_t section = text.find("Starting a node from the example");
    ASSERT_NE(section, std::string::npos);
    const size_t begin = text.find("```sh\n", section);
    ASSERT_NE(begin, std::string::npos);
    // The opening fence with "sh" and its line end is 6 characters long. Searching from behind it
    // keeps the opening fence from being taken for the closing one.
    const size_t end = text.find("```", begin + 6);
    std::string block = text.substr(begin + 6, end - begin - 6);

    testsupport::TempDir dir;
    const std::filesystem::path node = dir.path() / "var/lib/vorelin";
    std::filesystem::create_directories(node);
    // Goes on behind the text just put in. The new node path itself ends in /var/lib/vorelin, so
    // searching again from the same place would never finish.
    const auto replace_all = [&block](const std::string& from, const std::string& to) {
        for (size_t at = block.find(from); at != std::string::npos; at = block.find(from, at))
            block.replace(at, from.size(), to), at += to.size();
    };
    replace_all("/usr/local/share/vorelin/node",
                std::string(VORELIN_SOURCE_DIR) + "/examples/node");
    replace_all("/var/lib/vorelin", node.string());
    // Stops before the script is run, since a path left as it was would lead the commands out of
    // the test's folder.
    ASSERT_EQ(block.find("/usr/local"), std::string::npos) << block;
    // The unnamed stream is closed at the end of this statement, so the script is complete before
    // the shell reads it. With set -e the first failing command ends it with an error, and the
    // PATH line puts the built programs ahead of installed ones.
    std::ofstream(dir.path() / "start.sh") << "set -e\nPATH='" << VORELIN_BIN_DIR << "':$PATH\n"
                                           << block;
    const auto result = testsupport::run_program("/bin/sh", {"start.sh"}, dir.path());
    EXPECT_EQ(result.exit_code, 0) << block << result.console;
    EXPECT_TRUE(std::filesystem::exists(node / "vorelin.cfg")) << result.console;
    EXPECT_TRUE(std::filesystem::exists(node / "vorelin.ndx")) << result.console;
    EXPECT_NE(result.console.find("vorelin.conf is sound"), std::string::npos) << result.console;
    EXPECT_EQ(result.console.find("Error :"), std::string::npos) << result.console;
}

}  // namespace

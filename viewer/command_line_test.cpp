/*
 * Holds the documents to the program. The first test takes the option names out of the usage text
 * and looks each up in the man page and the guide; the second builds phrases from the status
 * constants and looks for them in the README, the guide and the usage. Both read the documents
 * from the source tree at run time, so they need VORELIN_SOURCE_DIR to point there.
 */
#include "viewer/command_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

#include "viewer/status/gather_status.h"

namespace {

// A file that cannot be opened reads as empty; the searches that follow then fail, so a missing
// document does not pass unnoticed.
std::string source_file(const std::string& name) {
    std::ifstream in(std::string(VORELIN_SOURCE_DIR) + "/" + name);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::set<std::string> usage_options() {
    std::set<std::string> options;
    const std::string usage = kViewerUsage;
    // Just lines indented by exactly two spaces match, so options mentioned in descriptions are
    // not taken for entries. "  -h, --help" gives "help".
    const std::regex option("\\n  (?:-h, )?--([a-z-]+)");
    for (std::sregex_iterator it(usage.begin(), usage.end(), option), end; it != end; ++it)
        options.insert((*it)[1]);
    return options;
}

// Every option of the usage has its entry under OPTIONS in the man page and
// stands in the guide's synopsis of the viewer.
TEST(ViewerUsage, EveryOptionIsDocumented) {
    const std::set<std::string> options = usage_options();
    // Without this, a changed layout that matches nothing would leave the loop below empty and the
    // test green. The next check shows that names with a hyphen are read whole.
    ASSERT_GT(options.size(), 15u);
    ASSERT_EQ(options.count("late-after"), 1u);
    const std::string man = source_file("doc/man/vorelinview.1");
    const size_t man_options = man.find(".SH OPTIONS");
    ASSERT_NE(man_options, std::string::npos);
    const std::string entries = man.substr(man_options, man.find(".SH", man_options + 1));
    const std::string guide = source_file("doc/guide.md");
    const size_t section = guide.find("## Looking inside the files: vorelinview\n\n```\n");
    ASSERT_NE(section, std::string::npos);
    // The 4 steps over the opening fence and its line break, so the synopsis runs from there to
    // the closing fence.
    const size_t from = guide.find("```\n", section) + 4;
    const std::string synopsis = guide.substr(from, guide.find("```", from) - from);
    for (const std::string& option : options) {
        SCOPED_TRACE(option);
        // The man page writes a hyphen as "\-", so "late-after" becomes "late\-after". The
        // backslash is then doubled, as the pattern must match it literally.
        std::string escaped;
        for (const char c : option)
            escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        const std::regex entry("\\n\\.B[IR]? (?:\\\\-h \", \" )?\\\\-\\\\-" +
                               std::regex_replace(escaped, std::regex("\\\\"), "\\\\") + "\\b");
        EXPECT_TRUE(std::regex_search(entries, entry));
        if (option != "help" && option != "version") {
            // The lookahead keeps a longer name from standing in for a shorter one: "--reports"
            // would not do for "--report".
            EXPECT_TRUE(std::regex_search(synopsis, std::regex("--" + option + "(?![a-z-])")))
                << synopsis;
        }
    }
}

// The figures the documents give for the status are the program's.
TEST(ViewerUsage, TheStatusFiguresOfTheDocumentsAreTheProgramsOwn) {
    const std::string readme = source_file("README.md");
    const std::string guide = source_file("doc/guide.md");
    const std::string late =
        "`--late-after` hours (" + std::to_string(status::kDefaultLateHours) + ")";
    const std::string lines = "the last " + std::to_string(status::kErrorLinesShown) + " `!` lines";
    const std::string month = "last " + std::to_string(status::kWindowDays.back()) + " days";
    for (const std::string* text : {&readme, &guide}) {
        EXPECT_NE(text->find(late), std::string::npos) << late;
        EXPECT_NE(text->find(lines), std::string::npos) << lines;
        EXPECT_NE(text->find(month), std::string::npos) << month;
        EXPECT_NE(text->find("the last ten runs"), std::string::npos);
    }
    // The documents spell this figure as a word, so no phrase can be built from the constant; it
    // is pinned to 10 here instead.
    EXPECT_EQ(status::kRunsShown, 10u);
    EXPECT_NE(std::string(kViewerUsage)
                  .find("longer stand out at the top (" +
                        std::to_string(status::kDefaultLateHours) + ")"),
              std::string::npos);
}

}  // namespace

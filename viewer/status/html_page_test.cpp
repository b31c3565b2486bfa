/*
 * Runs the viewer's entry point with "--html" inside a temporary directory and checks the file it
 * leaves there. The fixture writes the sample node before a test starts and fixes the clock, so
 * ages, lateness and times on the page can be compared as literal text. Tests use relative names,
 * which makes the changed working directory part of the setup.
 */
#include "viewer/status/html_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "platform/env.h"
#include "testing/fixed_clock.h"
#include "testing/string_console.h"
#include "tests/support/scoped_chdir.h"
#include "tests/support/temp_dir.h"
#include "viewer/status/status_test_node.h"
#include "viewer/vorelinview.h"

namespace {

using namespace statustest;
using Texts = std::vector<std::string>;

class HtmlPage : public ::testing::Test {
protected:
    void SetUp() override { write_node(); }

    // Keeps the real file system and process starter but swaps in the fixed clock and a captured
    // console. The console has to stay empty on success and on failure alike: the page goes to the
    // file and complaints go to `errors`.
    int write_page(const std::string& path, std::string* errors_out = nullptr) {
        testkit::StringConsole console;
        testkit::StringConsole errors;
        const platform::Env process = platform::process_env();
        const platform::Env env{process.fs, clock, process.starter, console};
        const int code = run_vorelinview(env, errors, {"--html", path});
        if (errors_out)
            *errors_out = errors.text();
        EXPECT_EQ(console.text(), "");
        return code;
    }

    // Binary mode keeps the bytes as written. A file that cannot be opened reads as an empty
    // string, in which no text is found, so the exit code is asserted before the content.
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Directory iteration has no set order; sorting lets two listings be compared with ==.
    static Texts names_here() {
        Texts names;
        for (const auto& e : std::filesystem::directory_iterator("."))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The order of these members matters: the directory must exist before `here` enters it, and
    // destruction in reverse ends `here` before `dir`.
    testsupport::TempDir dir;
    testsupport::ScopedChdir here{dir.path()};
    testkit::FixedClock clock{kNow};
};

TEST_F(HtmlPage, OneSelfContainedPageRenamedOverTheOld) {
    write_file("status.html", "the old page");
    // Taken after the old page is written, so an equal listing later shows that no name was added
    // and none was lost.
    const Texts before = names_here();
    std::string errors;
    ASSERT_EQ(write_page("status.html", &errors), kViewShown) << errors;
    EXPECT_EQ(names_here(), before);  // no temporary left beside it
    const std::string page = read("status.html");
    // rfind with position 0 can match at the start alone, which makes this a "starts with" check.
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">", 0),
              0u);
    EXPECT_NE(page.find("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"),
              std::string::npos);
    EXPECT_NE(page.find("@media (max-width:600px)"), std::string::npos);
    EXPECT_NE(page.find("@media print"), std::string::npos);
    // Nothing fetched, nothing run.
    for (const char* absent : {"<script", "src=", "<link", "url(", "http:", "https:", "@import"})
        EXPECT_EQ(page.find(absent), std::string::npos) << absent;
    // Without the cast a signed char of 0x80 or above would be negative and pass. ASSERT stops at
    // the first such byte instead of reporting them one by one.
    for (const char c : page)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80u);
}

TEST_F(HtmlPage, TextOfMessagesAndTheLogIsShownAsText) {
    ASSERT_EQ(write_page("status.html"), kViewShown);
    const std::string page = read("status.html");
    EXPECT_NE(page.find("<span data-field=\"subject\">&lt;script&gt;alert(1)&lt;/script&gt; "
                        "&amp; &quot;more&quot;</span>"),
              std::string::npos);
    EXPECT_NE(page.find("<li>! 01 Jan 11:00:12 VRLN netmail/&lt;b&gt;.msg No room</li>"),
              std::string::npos);
    // Finding the escaped line does not rule out a second, raw copy elsewhere on the page.
    EXPECT_EQ(page.find("netmail/<b>.msg"), std::string::npos);
}

TEST_F(HtmlPage, FiguresOfEachNodeInItsRowTheLateFirst) {
    ASSERT_EQ(write_page("status.html"), kViewShown);
    const std::string page = read("status.html");
    Texts rows;
    // Group 1 is the late mark, 2 the address, 3 the cells. [\s\S] also matches line breaks, which
    // "." does not, and the lazy *? stops at the row's own </tr>.
    const std::regex row("<tr( class=\"late\")? data-node=\"([^\"]+)\">([\\s\\S]*?)</tr>");
    const std::regex field("data-field=\"(packets|attaches|requests|bad_sessions)\">(\\d+)<");
    for (std::sregex_iterator it(page.begin(), page.end(), row), end; it != end; ++it) {
        std::string shown = (*it)[2].str() + ((*it)[1].matched ? " late" : "");
        const std::string cells = (*it)[3];
        for (std::sregex_iterator f(cells.begin(), cells.end(), field); f != end; ++f)
            shown += " " + (*f)[1].str() + "=" + (*f)[2].str();
        rows.push_back(shown);
    }
    // The point 2:5020/100.1 stands before 2:5020/1 although its address sorts after it: among
    // late nodes the longer wait goes first. The two that are not late follow by address.
    EXPECT_EQ(rows, (Texts{
                        "2:5020/100.1 late packets=1 attaches=0 requests=0",
                        "2:5020/1 late packets=1 attaches=1 requests=0 bad_sessions=5",
                        "2:5030/7 packets=1 attaches=0 requests=1",
                        "3:1/1 packets=1 attaches=0 requests=0",
                    }));
    EXPECT_NE(page.find("<span data-field=\"hold_until\">2027-01-01 13:00:00 +0000</span> "
                        "<small>in force</small>"),
              std::string::npos);
    EXPECT_NE(page.find("<b id=\"late\">2</b> waiting longer than <span id=\"late-after\">24 "
                        "hours</span>"),
              std::string::npos);
}

TEST_F(HtmlPage, APageThatCannotBeWrittenIsToldAndTheOldStands) {
    // A file cannot be renamed over a directory, so this run fails at the last step, with the page
    // already written under another name.
    std::filesystem::create_directory("status.html");
    std::string errors;
    EXPECT_EQ(write_page("status.html", &errors), kViewUnwritten);
    EXPECT_EQ(errors.rfind("vorelinview: status.html: the page is not written: cannot rename ", 0),
              0u)
        << errors;
    EXPECT_TRUE(std::filesystem::is_directory("status.html"));
    // write_page assigns to `errors`, so the text checked below is that of this second run alone.
    EXPECT_EQ(write_page("no/such/folder/status.html", &errors), kViewUnwritten);
    EXPECT_NE(errors.find("No such file or directory"), std::string::npos) << errors;
    const Texts left = names_here();
    for (const std::string& name : left)
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

}  // namespace

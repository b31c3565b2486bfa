// The status page in a real browser: headless Chromium renders the page of
// a node with a week of traffic in its journal and held, waiting and late
// mail in its outbound, at the width of a screen and of a phone. The page
// it built (its DOM) must show the figures of the journal and the
// outbound, and what it drew must not be blank.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "platform/env.h"
#include "testing/fixed_clock.h"
#include "testing/string_console.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_chdir.h"
#include "tests/support/temp_dir.h"
#include "viewer/status/status_test_node.h"
#include "viewer/vorelinview.h"

namespace {

using namespace statustest;
using Texts = std::vector<std::string>;

constexpr char kChromium[] = "/usr/bin/chromium";
// Chromium may start slowly on a loaded machine; it never gets to hang.
constexpr std::chrono::seconds kBrowserLimit{120};

std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class StatusPageInABrowser : public ::testing::Test {
protected:
    void SetUp() override {
        if (access(kChromium, X_OK) != 0)
            GTEST_SKIP() << kChromium
                         << " is missing: the status page is not rendered (apt-get install "
                            "chromium; .ci/run installs it)";
        write_node();
        testkit::FixedClock clock{kNow};
        testkit::StringConsole console;
        testkit::StringConsole errors;
        const platform::Env process = platform::process_env();
        const platform::Env env{process.fs, clock, process.starter, console};
        ASSERT_EQ(run_vorelinview(env, errors, {"--html", "status.html"}), kViewShown)
            << errors.text();
        write_file("blank.html", "<!DOCTYPE html><html><head></head><body></body></html>");
    }

    // Chromium with a profile of its own in the test's directory.
    testsupport::ProgramResult chromium(std::vector<std::string> args, const std::string& page) {
        std::vector<std::string> all = {
            "--headless",     "--disable-gpu",
            "--no-sandbox",   "--hide-scrollbars",
            "--no-first-run", "--user-data-dir=" + (dir.path() / "profile").string()};
        all.insert(all.end(), args.begin(), args.end());
        all.push_back("file://" + (dir.path() / page).string());
        const auto result =
            testsupport::run_program(kChromium, all, dir.path(), kBrowserLimit, true);
        EXPECT_FALSE(result.timed_out) << "chromium " << args.front();
        EXPECT_EQ(result.exit_code, 0) << result.errors;
        return result;
    }

    struct Png {
        uint32_t width = 0;
        uint32_t height = 0;
        size_t bytes = 0;
    };

    Png screenshot(const std::string& page, int width) {
        const std::string name = page + "-" + std::to_string(width) + ".png";
        chromium({"--screenshot=" + (dir.path() / name).string(),
                  "--window-size=" + std::to_string(width) + ",2000"},
                 page);
        const std::string png = read(dir.path() / name);
        Png shown;
        if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
            ADD_FAILURE() << name << " is no PNG";
            return shown;
        }
        const auto be32 = [&](size_t at) {
            return static_cast<uint32_t>(static_cast<uint8_t>(png[at])) << 24 |
                   static_cast<uint32_t>(static_cast<uint8_t>(png[at + 1])) << 16 |
                   static_cast<uint32_t>(static_cast<uint8_t>(png[at + 2])) << 8 |
                   static_cast<uint32_t>(static_cast<uint8_t>(png[at + 3]));
        };
        shown.width = be32(16);
        shown.height = be32(20);
        shown.bytes = png.size();
        return shown;
    }

    testsupport::TempDir dir;
    testsupport::ScopedChdir here{dir.path()};
};

// "name=value" of each figure inside the elements of `attribute`, element
// by element, in the page's order.
Texts figures(const std::string& dom, const std::string& attribute, const std::string& element) {
    Texts rows;
    const std::regex row("<" + element + "[^>]* " + attribute +
                         "=\"([^\"]+)\"[^>]*>([\\s\\S]*?)</" + element + ">");
    const std::regex field("data-field=\"([a-z_0-9]+)\"[^>]*>([^<]*)<");
    for (std::sregex_iterator it(dom.begin(), dom.end(), row), end; it != end; ++it) {
        std::string shown = (*it)[1];
        const std::string inner = (*it)[2];
        for (std::sregex_iterator f(inner.begin(), inner.end(), field); f != end; ++f)
            shown += " " + (*f)[1].str() + "=" + (*f)[2].str();
        rows.push_back(shown);
    }
    return rows;
}

TEST_F(StatusPageInABrowser, ShowsTheFiguresOfTheJournalAndTheOutbound) {
    const auto dumped = chromium({"--window-size=1280,2000", "--dump-dom"}, "status.html");
    const std::string& dom = dumped.console;
    ASSERT_NE(dom.find("<span id=\"node\">2:5020/100</span>"), std::string::npos) << dom;

    // The outbound, the late first: what waits, its sizes, binkd's state.
    EXPECT_EQ(figures(dom, "data-node", "tr"),
              (Texts{
                  "2:5020/100.1 packets=1 packet_bytes=150 B attaches=0 requests=0 "
                  "waiting=2 d 2 h",
                  "2:5020/1 packets=1 packet_bytes=300 B attaches=1 attach_bytes=1000 B "
                  "requests=0 waiting=1 d 6 h hold_until=2027-01-01 13:00:00 +0000 "
                  "good_sessions=3 bad_sessions=5 last_error=connection refused",
                  "2:5030/7 packets=1 packet_bytes=200 B attaches=0 requests=1 "
                  "request_bytes=17 B waiting=1 h 0 min",
                  "3:1/1 packets=1 packet_bytes=120 B attaches=0 requests=0 waiting=3 h 0 min",
              }));
    EXPECT_NE(dom.find("<tr class=\"late\" data-node=\"2:5020/100.1\">"), std::string::npos);
    EXPECT_NE(dom.find("<tr class=\"late\" data-node=\"2:5020/1\">"), std::string::npos);

    // The links over 24 h, 7 d and 30 d, in the table and in their charts.
    EXPECT_EQ(figures(dom, "data-link", "tr"),
              (Texts{
                  "2:5020/1 packed_1d=2 packed_7d=5 packed_30d=6 bounced_1d=0 bounced_7d=0 "
                  "bounced_30d=0 forwarded_1d=0 forwarded_7d=0 forwarded_30d=0",
                  "2:5020/100.1 packed_1d=0 packed_7d=0 packed_30d=0 bounced_1d=0 bounced_7d=0 "
                  "bounced_30d=0 forwarded_1d=0 forwarded_7d=1 forwarded_30d=1",
                  "2:5020/300 packed_1d=0 packed_7d=0 packed_30d=0 bounced_1d=1 bounced_7d=2 "
                  "bounced_30d=2 forwarded_1d=0 forwarded_7d=0 forwarded_30d=0",
              }));
    const std::regex link_chart(
        "<figure class=\"card\" data-link=\"2:5020/1\">[\\s\\S]*?</figure>");
    std::smatch chart;
    ASSERT_TRUE(std::regex_search(dom, chart, link_chart));
    const std::string bars = chart.str();
    const std::regex value("class=\"bar (packed|bounced|forwarded)\" data-value=\"(\\d+)\"");
    Texts drawn;
    for (std::sregex_iterator it(bars.begin(), bars.end(), value), end; it != end; ++it)
        drawn.push_back((*it)[1].str() + "=" + (*it)[2].str());
    EXPECT_EQ(drawn, (Texts{"packed=2", "bounced=0", "forwarded=0", "packed=5", "bounced=0",
                            "forwarded=0", "packed=6", "bounced=0", "forwarded=0"}));

    // The runs, the newest first, and the messages of each day.
    const Texts runs = figures(dom, "data-run", "tr");
    ASSERT_EQ(runs.size(), statustest::runs().size());
    EXPECT_EQ(runs.front(), "8 run=8 messages=2 errors=1 per_second=0.1");
    EXPECT_EQ(runs.back(), "1 run=1 messages=1 errors=0 per_second=0.1");
    const std::regex day("class=\"bar day\" data-value=\"(\\d+)\"");
    std::string per_day;
    for (std::sregex_iterator it(dom.begin(), dom.end(), day), end; it != end; ++it)
        per_day += (*it)[1].str();
    // 2026-12-12 to 2027-01-01: the run of 20 days ago, then 6, 4, 3 and 2
    // days ago, and today's three runs.
    EXPECT_EQ(per_day,
              "1"
              "0000000000000"
              "2"
              "0"
              "111"
              "0"
              "4");

    // The problems: the log's error lines, the unlisted, the kept message.
    EXPECT_NE(dom.find("<li>! 01 Jan 11:00:12 VRLN netmail/&lt;b&gt;.msg No room</li>"),
              std::string::npos);
    EXPECT_EQ(figures(dom, "data-address", "tr"), Texts{"2:9999/1 as_sender=0 as_destination=2"});
    EXPECT_EQ(figures(dom, "data-source", "tr"),
              Texts{"netmail/10.msg subject=&lt;script&gt;alert(1)&lt;/script&gt; &amp; \"more\" "
                    "why=its system is busy"});
    // The subject stayed text: the browser made no element of it.
    EXPECT_EQ(dom.find("<script"), std::string::npos);
}

TEST_F(StatusPageInABrowser, DrawsAPageAtTheWidthOfAScreenAndOfAPhone) {
    for (const int width : {1280, 400}) {
        SCOPED_TRACE(width);
        const Png blank = screenshot("blank.html", width);
        const Png page = screenshot("status.html", width);
        EXPECT_EQ(page.width, static_cast<uint32_t>(width));
        EXPECT_EQ(page.height, 2000u);
        // A blank page compresses to next to nothing; text, tables and
        // charts do not.
        EXPECT_GT(page.bytes, blank.bytes * 5) << blank.bytes;
    }
}

}  // namespace

/*
 * Checks the gathering of the status from a small node on disk through to the command line that
 * prints it. The fixture gives each test its own directory as the current one and a clock fixed at
 * kNow, so ages, day counts and printed times come out as exact values. gather() calls the library
 * directly, while view() runs the viewer with arguments on the same clock, and the report test
 * holds the two against each other. The node comes from the shared test helpers, so a change to
 * its mail, journal or log shifts the numbers expected here.
 */
#include "viewer/status/gather_status.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/env.h"
#include "testing/fixed_clock.h"
#include "testing/string_console.h"
#include "tests/support/json_syntax.h"
#include "tests/support/scoped_chdir.h"
#include "tests/support/temp_dir.h"
#include "viewer/status/status_report.h"
#include "viewer/status/status_test_node.h"
#include "viewer/text_writer.h"
#include "viewer/viewer_test_fixtures.h"
#include "viewer/vorelinview.h"

namespace {

using namespace statustest;
using Texts = std::vector<std::string>;

class GatherStatus : public ::testing::Test {
protected:
    void SetUp() override { write_node(); }

    // A failed gathering is reported with its problem text and then gives an empty model, because
    // ASSERT_TRUE cannot be used in a function that returns a value. The default threshold is the
    // program's own, turned from hours into seconds.
    status::StatusModel gather(int64_t late_after = status::kDefaultLateHours * kHour) {
        std::string problem;
        auto model =
            status::gather_status(platform::posix_file_system(), clock, late_after, problem);
        EXPECT_TRUE(model) << problem;
        return model.value_or(status::StatusModel{});
    }

    viewertest::Shown view(const std::vector<std::string>& args) {
        return viewertest::view_at(clock, args);
    }

    // The order of these members matters: `here` takes its path from `dir`, and destruction runs
    // backwards, so the change of directory ends before the directory itself goes. SetUp() runs
    // once they are all built, which lets the tests use bare file names.
    testsupport::TempDir dir;
    testsupport::ScopedChdir here{dir.path()};
    testkit::FixedClock clock{kNow};
};

// Makes one string per node, with " late" added where the flag is set, so that a single comparison
// covers both the order and the lateness.
Texts addresses(const status::StatusModel& m) {
    Texts list;
    for (const status::NodeOutbound& n : m.outbound)
        list.push_back(n.address + (n.late ? " late" : ""));
    return list;
}

TEST_F(GatherStatus, TheOutboundPerNodeTheLateFirst) {
    const status::StatusModel m = gather();
    EXPECT_EQ(addresses(m), (Texts{"2:5020/100.1 late", "2:5020/1 late", "2:5030/7", "3:1/1"}));
    const status::NodeOutbound& hub = m.outbound[1];
    EXPECT_EQ(hub.packets, 1);
    EXPECT_EQ(hub.packet_bytes, 300);
    // The line marked as sent waits no more.
    EXPECT_EQ(hub.attaches, 1);
    EXPECT_EQ(hub.attach_bytes, 1000);
    EXPECT_EQ(hub.requests, 0);
    EXPECT_EQ(hub.flavours, (Texts{"crash", "normal"}));
    ASSERT_TRUE(hub.oldest);
    EXPECT_EQ(kNow - *hub.oldest, 30 * kHour);
    // Both levels are optional: a node may have no hold, and a hold may come without a time.
    // ASSERT stops the test here before the next line reads through them.
    ASSERT_TRUE(hub.hold && hub.hold->until);
    EXPECT_EQ(*hub.hold->until, kNow + kHour);
    ASSERT_TRUE(hub.tries);
    EXPECT_EQ(hub.tries->good, 3u);
    EXPECT_EQ(hub.tries->bad, 5u);
    EXPECT_EQ(hub.tries->last_error, "connection refused");
    const status::NodeOutbound& asking = m.outbound[2];
    EXPECT_EQ(asking.packets, 1);
    EXPECT_EQ(asking.requests, 1);
    EXPECT_EQ(asking.request_bytes, 17);
    EXPECT_FALSE(asking.hold);
    EXPECT_EQ(m.outbound[3].flavours, Texts{"hold"});
}

TEST_F(GatherStatus, TheThresholdDecidesWhoIsLate) {
    const struct {
        int64_t hours;
        Texts order;
    } cases[] = {
        // 2:5030/7 waited one hour exactly: not longer.
        {1, {"2:5020/100.1 late", "2:5020/1 late", "3:1/1 late", "2:5030/7"}},
        {29, {"2:5020/100.1 late", "2:5020/1 late", "2:5030/7", "3:1/1"}},
        {30, {"2:5020/100.1 late", "2:5020/1", "2:5030/7", "3:1/1"}},
        {50, {"2:5020/1", "2:5020/100.1", "2:5030/7", "3:1/1"}},
    };
    // 2:5020/1 has waited 30 hours, and only a wait longer than the threshold is late: it is
    // marked at 29 and not at 30. The late come with the longest wait first. The others go by
    // address, so at 50 hours 2:5020/1 leads although 2:5020/100.1 has waited longer.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hours);
        EXPECT_EQ(addresses(gather(c.hours * kHour)), c.order);
    }
}

TEST_F(GatherStatus, LinksRunsAndDaysFromTheJournal) {
    const status::StatusModel m = gather();
    Texts links;
    // Each link becomes its address and nine numbers: packed, bounced, forwarded, each over the
    // short, the middle and the long window. The windows overlap, so "2 5 6" means that the 5 of
    // the week include the 2 of the last day.
    for (const status::LinkTraffic& l : m.links) {
        std::string line = l.node;
        for (const auto* counts : {&l.packed, &l.bounced, &l.forwarded})
            for (int64_t n : *counts)
                line += " " + std::to_string(n);
        links.push_back(line);
    }
    EXPECT_EQ(links, (Texts{
                         "2:5020/1 2 5 6 0 0 0 0 0 0",
                         "2:5020/100.1 0 0 0 0 0 0 0 1 1",
                         "2:5020/300 0 0 0 1 2 2 0 0 0",
                     }));
    ASSERT_EQ(m.runs.size(), runs().size());
    EXPECT_EQ(m.runs.front().id, 8);
    EXPECT_EQ(m.runs.front().errors, 1);
    EXPECT_EQ(m.runs.front().messages, 2);
    // From the day of the oldest run to today, the days without mail too.
    ASSERT_EQ(m.per_day.size(), 21u);
    EXPECT_EQ(status::date_of_day(m.per_day.front().day), "2026-12-12");
    EXPECT_EQ(status::date_of_day(m.per_day.back().day), "2027-01-01");
    // Index 20 is today and index 0 is 12 December, 20 days earlier; so index 14 below is 26
    // December, six days ago.
    EXPECT_EQ(m.per_day.back().messages, 4);
    EXPECT_EQ(m.per_day[1].messages, 0);
    EXPECT_EQ(m.per_day[14].messages, 2);  // six days ago
}

TEST_F(GatherStatus, Problems) {
    const status::StatusModel m = gather();
    // The model keeps the text as the log has it, with "<b>" untouched; escaping is left to
    // whatever writes the output. The same holds for the subject checked below.
    EXPECT_EQ(m.error_lines, (Texts{
                                 "! 01 Jan 11:00:10 VRLN netmail/9.msg Can't create "
                                 "outbound/13a60007.out",
                                 "! 01 Jan 11:00:11 VRLN netmail/9.msg Busy for too long",
                                 "! 01 Jan 11:00:12 VRLN netmail/<b>.msg No room",
                             }));
    ASSERT_EQ(m.unlisted.size(), 1u);
    EXPECT_EQ(m.unlisted[0].address, "2:9999/1");
    EXPECT_EQ(m.unlisted[0].as_sender, 0);
    EXPECT_EQ(m.unlisted[0].as_destination, 2);
    ASSERT_EQ(m.kept.size(), 1u);
    EXPECT_EQ(m.kept[0].why, "its system is busy");
    EXPECT_EQ(m.kept[0].subject, kHostileSubject);
    ASSERT_EQ(m.kept[0].failures.size(), 1u);
    EXPECT_EQ(m.kept[0].failures[0].node, "2:5030/7");
    EXPECT_EQ(m.kept[0].failures[0].reason, "Busy for too long");
    // gtest evaluates the streamed text only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(m.notes.empty()) << m.notes.front();
}

TEST_F(GatherStatus, WhatCannotBeReadIsNotedAndTheRestShown) {
    const struct {
        const char* removed;
        const char* note;
    } cases[] = {
        {"vorelin.journal",
         "vorelin.journal: No such file or directory; the links, runs and kept messages are not "
         "shown"},
        {"vorelin.ndx", "vorelin.ndx: No such file or directory; unlisted systems are not shown"},
        {"vorelin.log", "vorelin.log: No such file or directory; no error lines are shown"},
        {"vorelin.dmn", "vorelin.dmn: No such file or directory; the outbound is not shown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        // Puts back the file that the previous case removed, so that each case lacks exactly one
        // file and expects exactly one note.
        write_node();
        std::filesystem::remove(c.removed);
        const status::StatusModel m = gather();
        EXPECT_EQ(m.notes, Texts{c.note});
        // Compares two booleans: the outbound has to be empty when vorelin.dmn is gone and filled
        // in the other cases. The next line does the same for the runs and the journal.
        EXPECT_EQ(m.outbound.empty(), std::string(c.removed) == "vorelin.dmn");
        EXPECT_EQ(m.runs.empty(), std::string(c.removed) == "vorelin.journal");
    }
}

TEST_F(GatherStatus, ReportAsTextAndJsonFromTheSameModel) {
    const viewertest::Shown text = view({"--report"});
    ASSERT_EQ(text.code, kViewShown) << text.errors;
    const status::StatusModel m = gather();
    // The whole text can be compared because both sides use the same fixed clock and the same
    // default threshold; with a moving clock the ages could differ between the two gatherings.
    EXPECT_EQ(text.out, to_text(status::status_report(m, clock)));
    for (const char* line : {
             "kind: status\n",
             "node: 2:5020/100\n",
             "time: 2027-01-01 12:00:00 +0000\n",
             "    address: 2:5020/100.1\n    late: yes\n",
             "    waiting: 1 d 6 h\n",
             "    binkd hold:\n      until: 2027-01-01 13:00:00 +0000\n      in force: yes\n",
             "      good sessions: 3\n      bad sessions: 5\n      last error: connection "
             "refused\n",
             "        requested: FILES NODELIST\n",
             "    node: 2:5020/1\n    packed:\n      last day: 2\n      last 7 days: 5\n"
             "      last 30 days: 6\n",
             "      why: its system is busy\n",
         }) {
        EXPECT_NE(text.out.find(line), std::string::npos) << line;
    }
    const viewertest::Shown json = view({"--report", "--json"});
    ASSERT_EQ(json.code, kViewShown) << json.errors;
    EXPECT_TRUE(testsupport::is_json(json.out)) << json.out;
    // 108000 seconds are the 30 hours that the text report prints as "1 d 6 h".
    EXPECT_NE(json.out.find("\"waiting_seconds\": 108000"), std::string::npos);
    EXPECT_NE(json.out.find("\"subject\": \"<script>alert(1)</script> & \\\"more\\\"\""),
              std::string::npos);
}

TEST_F(GatherStatus, CommandLine) {
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--late-after", "12"}, "--late-after is for --report or --html"},
        {{"--report", "--late-after", "0"}, "--late-after needs a number of hours from 1 to 99999"},
        {{"--report", "--html", "a.html"}, "--report and --html are one at a time"},
        {{"--html", "a.html", "--json"}, "--json is for --report, not --html"},
        {{"--report", "--journal"}, "--report is not for --journal or --kind"},
        {{"--report", "vorelin.cfg"},
         "--report and --html read the node of the current directory; no file is named"},
        {{"--html"}, "--html needs the file to write the page to"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const viewertest::Shown shown = view(c.args);
        EXPECT_EQ(shown.code, kViewBadCommandLine);
        EXPECT_EQ(shown.errors, "vorelinview: " + c.error + "\nTry vorelinview --help.\n");
    }
    // Removed only after the loop, since this case is about an unreadable node and not about the
    // arguments: it has its own exit code, and its message carries no hint to try --help.
    std::filesystem::remove(kConfigFile);
    const viewertest::Shown none = view({"--report"});
    EXPECT_EQ(none.code, kViewUnreadable);
    EXPECT_EQ(none.errors, "vorelinview: vorelin.cfg: No such file or directory\n");
}

}  // namespace

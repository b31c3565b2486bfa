#include "tracker/script/script_trace.h"

#include <gtest/gtest.h>

#include "testing/string_console.h"
#include "tests/support/tracker_fixture.h"
#include "tracker/script/run_script.h"
#include "tracker/script/script_test_handlers.h"

namespace {

struct ScriptTraceFixture : ::testing::Test, testkit::TrackerFixture {
    ComposeMemory compose;
    DeliveryMemory delivery;
    ScriptMemory script_memory;
    MessageState message;
    // Refers to the log in the TrackerInNode base, which is built before this member and destroyed
    // after it.
    ScriptTrace trace{tracker.log};

    ScriptTraceFixture() {
        node.config.log_mask = 0;  // the trace only
        tracker.config.record = node.config;
        tracker.message_path = "netmail/1.msg";
        script_memory.observer = &trace;
        message.file.header().subject = "Weekly report";
    }

    // The console lines of one script run, without "Trace : ".
    std::vector<std::string> traced(const std::string& script) {
        node.write("test.scr", script);
        run_script(tracker, script_memory, message,
                   script_test_handlers(compose, delivery, script_memory), "test.scr");
        std::vector<std::string> lines;
        const std::string& text = console.text();
        for (size_t at = 0; at < text.size();) {
            const size_t end = text.find('\n', at);
            std::string line = text.substr(at, end - at);
            EXPECT_EQ(line.rfind("Trace : ", 0), 0u) << line;
            lines.push_back(line.substr(8));
            at = end + 1;
        }
        return lines;
    }
};

using Lines = std::vector<std::string>;

TEST_F(ScriptTraceFixture, ShowsEachLineItsExpansionPrefixesResultsAndJumps) {
    const Lines expected = {
        "script test.scr over netmail/1.msg",
        "test.scr:1: ; weekly reports are kept",
        "test.scr:2: NOBREAK",
        "  expanded: NOBREAK",
        "  result true, saved true",
        "test.scr:3: -&SUBJ ~HS",
        "  expanded: SUBJ Weekly report",
        "  result true, saved true; prefixes - & apply when the next line is read",
        "test.scr:4: JE keep   [prefixes - & make the result false]",
        "  expanded: JE keep",
        "  result false, saved true",
        "test.scr:5: jne keep",
        "  expanded: jne keep",
        "  result false, saved true",
        "  jump: on at line 8",
        "test.scr:8: OUTLOG kept: ~HS",
        "  expanded: OUTLOG kept: Weekly report",
        "  result false, saved true",
        "test.scr:9: QUIT",
        "  expanded: QUIT",
        "  result false, saved true",
        "script test.scr ends: QUIT",
    };
    EXPECT_EQ(traced("; weekly reports are kept\nNOBREAK\n-&SUBJ ~HS\nJE keep\njne keep\n"
                     "OUTLOG not reached\n:keep\nOUTLOG kept: ~HS\nQUIT\nOUTLOG after\n"),
              expected);
}

TEST_F(ScriptTraceFixture, ShowsWhyAScriptEnded) {
    const std::pair<std::string, std::string> cases[] = {
        {"SUBJ other\nOUTLOG not reached\n", "a false result in break mode"},
        {"NOBREAK\nGOTO nowhere\n", "GOTO (see the log)"},
        {"FROBNICATE\n", "unknown command FROBNICATE"},
        {"OUTLOG only\n", "the end of the file"},
    };
    for (const auto& [script, why] : cases) {
        SCOPED_TRACE(script);
        console = testkit::StringConsole();
        const Lines lines = traced(script);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "script test.scr ends: " + why);
    }
}

TEST_F(ScriptTraceFixture, MessageTextIsShownEscaped) {
    message.file.header().subject = "evil\r\x1b[2J";
    const Lines lines = traced("OUTLOG ~HS\n");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], "  expanded: OUTLOG evil\\r\\x1b[2J");
}

}  // namespace

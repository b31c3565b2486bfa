// Real scripts over real message files: the reader's analysis, the runner's
// prefixes and modes, and the conditions and header edits working together.
#include <gtest/gtest.h>

#include "testing/message_builder.h"
#include "tests/support/tracker_fixture.h"
#include "tracker/analysis/message_reader.h"
#include "tracker/script/run_script.h"
#include "tracker/script/script_test_handlers.h"

namespace {

using Lines = std::vector<std::string>;

struct ScriptScenario : ::testing::Test, testkit::TrackerFixture {
    SeenMsgids seen;
    ComposeMemory compose;
    DeliveryMemory delivery;
    ScriptMemory script_memory;
    MessageState message;
    testkit::MessageBuilder built;

    ScriptScenario() {
        node.config.log_mask = 0xFFFF & ~0x0080 & ~0x0002;  // no debug lines, no reader warnings
        tracker.config.record = node.config;
        tracker.log.quiet = true;
        tracker.message_path = "netmail/1.msg";
        built.header.subject = "Weekly Report";
        built.from(234, 56).to(5020, 100).attributes(0x0180);
        built.kludge("INTL 2:5020/100 1:234/56")
            .kludge("FMPT 7")
            .kludge("MSGID: 1:234/56.7 1234abcd");
        built.kludge("FLAGS DIR IMM").line("Hello,").line("the numbers are in.");
    }

    // Reads the message as the scan does, runs `script` over it, closes it
    // and returns the log.
    Lines run(const std::string& script) {
        node.write("netmail/1.msg", built.bytes());
        node.write("test.scr", script);
        EXPECT_TRUE(analyse_message(tracker.env.fs, tracker.log, tracker.config,
                                    tracker.message_path, seen, message));
        run_script(tracker, script_memory, message,
                   script_test_handlers(compose, delivery, script_memory), "test.scr");
        message.file.close();
        if (!node.exists("vorelin.log"))
            return {};
        const Lines lines = node.log_lines();
        node.remove("vorelin.log");
        return lines;
    }

    StoredMessageHeader header_on_disk() const {
        return decode_message_header(node.read("netmail/1.msg"));
    }
    std::string body_on_disk() const { return node.read("netmail/1.msg").substr(190); }
};

const char kRoutingScript[] =
    "NOCASE\n"
    "TOADR 2:5020/200 2:5020/100\n"
    "FROMADR3D 1:234/56\n"
    "INSUBJ report\n"
    "-INBODY confidential\n"
    "DIR\n"
    "SETPVT\n"
    "CLEARK/S\n"
    "SETSUBJ [fwd] ~HS\n"
    "OUTLOG routed\n";

TEST_F(ScriptScenario, RoutingScriptEditsTheHeaderOnDisk) {
    EXPECT_EQ(
        run(kRoutingScript),
        (Lines{"# netmail/1.msg Seting PVT Flag", "# netmail/1.msg Cleaning K/S Flag",
               "# netmail/1.msg Seting Subject : [fwd] Weekly Report", "- netmail/1.msg routed"}));
    const StoredMessageHeader h = header_on_disk();
    EXPECT_EQ(h.attributes, 0x0101);
    EXPECT_EQ(h.subject, "[fwd] Weekly Report");
    EXPECT_EQ(body_on_disk(), built.body + '\0');
}

TEST_F(ScriptScenario, AFailingConditionStopsTheRoutingScript) {
    built.line("This is CONFIDENTIAL.");
    EXPECT_EQ(run(kRoutingScript), Lines{});
    EXPECT_EQ(node.read("netmail/1.msg"), built.bytes());
}

TEST_F(ScriptScenario, EditsStayOnDiskWhenTheScriptEndsEarly) {
    EXPECT_EQ(run("SETHLD\nSTRIPPATH\nHOUR 23\nCLEARHLD\n"),
              Lines{"# netmail/1.msg Seting HLD Flag"});
    EXPECT_EQ(header_on_disk().attributes, 0x0380);
}

TEST_F(ScriptScenario, PrefixesCombineConditionsWithoutBreak) {
    // (TOZONE 2 or TOZONE 3) and not MSGSIZE 100, after the zone changed.
    const std::string script =
        "NOBREAK\nSETTOZONE 3\nTOZONE 2\n|TOZONE 3\n&-MSGSIZE 100\nJE big\n"
        "OUTLOG small\nQUIT\n:big\nOUTLOG big for ~DA\n";
    EXPECT_EQ(run(script), Lines{"- netmail/1.msg big for 3:5020/100"});
    EXPECT_EQ(run("NOBREAK\nTOZONE 2\n|TOZONE 3\n&-MSGSIZE 100000\nJE big\nOUTLOG small\n"),
              Lines{"- netmail/1.msg small"});
}

TEST_F(ScriptScenario, EvaluationExampleIsFirstAndSecondOrNotThird) {
    // SUBJ, then &TONAME, then -|FROMADR, then an action: the action's line
    // sees ((first and second) or not third).
    for (int bits = 0; bits < 8; ++bits) {
        const bool first = bits & 1, second = bits & 2, third = bits & 4;
        const std::string script =
            std::string("NOBREAK\n") + "SUBJ " + (first ? "Weekly Report" : "other") +
            "\n&TONAME " + (second ? "Addressee" : "nobody") + "\n-|FROMADR " +
            (third ? "1:234/56.7" : "1:1/1") + "\nJE yes\nOUTLOG no\nQUIT\n:yes\nOUTLOG yes\n";
        const bool expected = (first && second) || !third;
        EXPECT_EQ(run(script), Lines{std::string("- netmail/1.msg ") + (expected ? "yes" : "no")})
            << bits;
    }
    // With the break mode on, a failing first test ends the script before
    // an OR can rescue it.
    EXPECT_EQ(run("SUBJ other\n|SUBJ Weekly Report\nOUTLOG reached\n"), Lines{});
}

}  // namespace

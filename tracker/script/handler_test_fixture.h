// A tracker, an open message file and a script run for calling command
// handlers directly, the way the runner calls them: the argument text as
// the line, the cursor at its start, macros expanded field by field. The
// node is held in memory; tests whose subject needs the disk (a program
// started, a symbolic link planted) take the node in a temporary directory.
#ifndef VORELIN_TRACKER_SCRIPT_HANDLER_TEST_FIXTURE_H
#define VORELIN_TRACKER_SCRIPT_HANDLER_TEST_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/stored_message.h"
#include "testing/memory_node.h"
#include "tests/support/node_dir.h"
#include "tests/support/tracker_fixture.h"
#include "tracker/compose/compose_test_handlers.h"
#include "tracker/compose/line_macros.h"
#include "tracker/delivery/delivery_memory.h"
#include "tracker/state/command_handlers.h"
#include "tracker/state/durable_batch.h"
#include "tracker/state/tracker.h"

template <class Node>
class HandlerTestOn : public ::testing::Test, protected testkit::TrackerFixtureOn<Node> {
protected:
    using Kit = testkit::TrackerFixtureOn<Node>;
    using Kit::clock;
    using Kit::console;
    using Kit::fs;
    using Kit::node;
    using Kit::tracker;

    HandlerTestOn() {
        clock.set(0);
        node.config.log_file = node.file("vorelin.log");
        tracker.config.record = node.config;
        tracker.log.quiet = true;
        tracker.message_path = node.file(kMessageName);
        header.from_name = "John Doe";
        header.to_name = "Sysop";
        header.subject = "Hello World";
        header.date_time = "01 Jan 26  12:00:00";
    }

    static constexpr const char* kMessageName = "netmail/1.msg";

    // Writes `header` and `body` as the message file and opens it as the
    // reader leaves it for the scripts.
    void open_message(const std::string& body = "Hello\r") {
        node.write(kMessageName, encode_message_header(header) + body);
        message.file = OpenMessage();
        ASSERT_TRUE(message.file.open(fs, tracker.message_path));
    }

    // As the runner leaves things after MOVE or DELETE.
    void close_message() { message.file.close(); }

    // As the scan loop does after a batch of messages: the originals that
    // MOVE and DELETE are done with go now.
    void end_batch() { flush_durable_batch(tracker.batch_flush()); }

    std::string message_on_disk() const { return node.read(kMessageName); }

    void run_command(Command command, const std::string& arguments) {
        ScriptContext ctx{tracker,
                          message,
                          run,
                          arguments,
                          keyword_of(command),
                          command,
                          0,
                          line_field_expander(tracker.config.record, message, run.time)};
        run_handler(handlers, ctx);
    }

    // Runs a condition and returns the result it stored.
    bool test(Command command, const std::string& arguments = "") {
        run_command(command, arguments);
        return run.current_result;
    }

    std::vector<std::string> log_lines() const {
        return node.exists("vorelin.log") ? node.log_lines() : std::vector<std::string>{};
    }

    // A log line as NodeDir::log_lines gives it for the message.
    std::string logged(char level, const std::string& text) const {
        return std::string(1, level) + " " + tracker.message_path + " " + text;
    }

    static std::string keyword_of(Command command) {
        for (const CommandRow& row : kCommandRows) {
            if (row.value == command)
                return row.keyword;
        }
        return "";
    }

    // What the commands keep for the run.
    ComposeMemory compose;
    DeliveryMemory delivery;
    // Filled by each floor's fixture with the families its tests run.
    CommandHandlers handlers = compose_test_handlers(compose);
    StoredMessageHeader header;
    MessageState message;
    ScriptRun run;
};

using HandlerTest = HandlerTestOn<testkit::MemoryNode>;
using DiskHandlerTest = HandlerTestOn<testsupport::NodeDir>;

#endif

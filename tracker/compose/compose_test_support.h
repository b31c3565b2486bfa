// A tracker with a fixed clock, a log in a node held in memory and a console
// that keeps what the log echoes, plus a current message whose file holds a
// given body: what the composition tests need.
#ifndef VORELIN_TRACKER_COMPOSE_COMPOSE_TEST_SUPPORT_H
#define VORELIN_TRACKER_COMPOSE_COMPOSE_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "formats/stored_message.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/env.h"
#include "testing/fixed_clock.h"
#include "testing/memory_node.h"
#include "testing/string_console.h"
#include "tracker/state/message_state.h"
#include "tracker/state/tracker.h"

namespace composetest {

// Sunday, 7 December 2003, 05:04:09 UTC.
constexpr std::time_t kSundayInDecember2003 = 1070773449;

// The body of the message the tests work on, as FTS-0001 messages carry it.
inline const std::string kSampleBody =
    "Hi\r"
    "\x01MSGID: 2:345/1 1234abcd\r"
    "--- X\r"
    " * Origin: Y (1:1/1)\r";

// Stands still, like testkit::FixedClock (which it uses for local time),
// until a test sets `ticking`: then every reading is one second later.
class TickingClock final : public platform::Clock {
public:
    std::time_t now() override { return ticking ? time++ : time; }
    platform::LocalTime local(std::time_t t) override { return utc.local(t); }
    void sleep_one_millisecond() override {}

    std::time_t time = kSundayInDecember2003;
    bool ticking = false;

private:
    testkit::FixedClock utc{0};
};

struct ComposeFixture : ::testing::Test {
    ComposeFixture() {
        tracker.config.record.log_file = dir.file("vorelin.log");
        tracker.config.record.log_mask = 0xFFFF;
        tracker.config.record.macro_n_text = "Vorelin Node";
        message.analysis.origin_text = "2:345/1.5@fidonet";
        message.analysis.destination_text = "2:345/2";
        message.analysis.from_address = NetAddress{2, 345, 1, 5};
        message.analysis.to_address = NetAddress{2, 345, 2, 0};
        store_body(kSampleBody + std::string(1, '\0'));
    }

    // Gives the current message a file holding the sample header and `body`
    // bytes, opened through the node's file system or `fs`.
    void store_body(const std::string& body) { store_body(body, dir.fs); }
    void store_body(const std::string& body, platform::FileSystem& fs) {
        StoredMessageHeader header;
        header.from_name = "John Smith";
        header.to_name = "Jane Doe";
        header.subject = "Hello there";
        header.date_time = "05 Dec 03  10:11:12";
        dir.write("1.msg", encode_message_header(header) + body);
        message.file = OpenMessage();
        ASSERT_TRUE(message.file.open(fs, dir.file("1.msg")));
    }

    // Gives the current message a header whose from name, to name, subject
    // and date fill their fields (36, 36, 72, 20 bytes of f, t, s, d), with
    // no NUL among them.
    void store_full_width_header() {
        std::string header = encode_message_header(StoredMessageHeader{});
        header.replace(stored_message::kFromName, stored_message::kNameSize,
                       stored_message::kNameSize, 'f');
        header.replace(stored_message::kToName, stored_message::kNameSize,
                       stored_message::kNameSize, 't');
        header.replace(stored_message::kSubject, stored_message::kSubjectSize,
                       stored_message::kSubjectSize, 's');
        header.replace(stored_message::kDateTime, stored_message::kDateTimeSize,
                       stored_message::kDateTimeSize, 'd');
        dir.write("1.msg", header + "Hi\r" + std::string(1, '\0'));
        message.file = OpenMessage();
        ASSERT_TRUE(message.file.open(dir.fs, dir.file("1.msg")));
    }

    testkit::MemoryNode dir;
    TickingClock clock;
    testkit::StringConsole console;
    Tracker tracker{platform::Env{dir.fs, clock, platform::posix_program_starter(), console}};
    MessageState message;
};

}  // namespace composetest

#endif

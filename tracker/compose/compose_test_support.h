// The tracker fixture with its clock on a Sunday in 2003 and every log level
// on, plus a current message whose file holds a given body: what the
// composition tests need.
#ifndef VORELIN_TRACKER_COMPOSE_COMPOSE_TEST_SUPPORT_H
#define VORELIN_TRACKER_COMPOSE_COMPOSE_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "formats/stored_message.h"
#include "tests/support/tracker_fixture.h"
#include "tracker/state/message_state.h"

namespace composetest {

// Sunday, 7 December 2003, 05:04:09 UTC.
constexpr std::time_t kSundayInDecember2003 = 1070773449;

// The body of the message the tests work on, as FTS-0001 messages carry it.
inline const std::string kSampleBody =
    "Hi\r"
    "\x01MSGID: 2:345/1 1234abcd\r"
    "--- X\r"
    " * Origin: Y (1:1/1)\r";

struct ComposeFixture : ::testing::Test, testkit::TrackerFixture {
    ComposeFixture() {
        clock.set(kSundayInDecember2003);
        tracker.config.record.log_file = node.file("vorelin.log");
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
    void store_body(const std::string& body) { store_body(body, node.fs); }
    void store_body(const std::string& body, platform::FileSystem& fs) {
        StoredMessageHeader header;
        header.from_name = "John Smith";
        header.to_name = "Jane Doe";
        header.subject = "Hello there";
        header.date_time = "05 Dec 03  10:11:12";
        node.write("1.msg", encode_message_header(header) + body);
        message.file = OpenMessage();
        ASSERT_TRUE(message.file.open(fs, node.file("1.msg")));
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
        node.write("1.msg", header + "Hi\r" + std::string(1, '\0'));
        message.file = OpenMessage();
        ASSERT_TRUE(message.file.open(node.fs, node.file("1.msg")));
    }

    MessageState message;
};

}  // namespace composetest

#endif

// A message from a point to the node, opened in a node folder whose
// netmail/ takes the new messages of the reply actions: what the tests of
// MAKEMSG, FORWARD and BOUNCE start from.
#ifndef VORELIN_TRACKER_COMPOSE_REPLY_TEST_FIXTURE_H
#define VORELIN_TRACKER_COMPOSE_REPLY_TEST_FIXTURE_H

#include <string>
#include <vector>

#include "tracker/script/handler_test_fixture.h"

// A body with everything the forward copy treats specially.
inline const std::string kReplyBody = std::string(
                                          "Hi\r"
                                          "\x01MSGID: 1:234/56.7 1234abcd\r"
                                          "--- X\r"
                                          " * Origin: Y (1:234/56.7)\r") +
                                      '\0' + "junk";

class ReplyActionTest : public HandlerTest {
protected:
    ReplyActionTest() {
        header.from_name = "Joe";
        tracker.mask_directory = node.file("netmail") + "/";
        message.analysis.from_address = NetAddress{1, 234, 56, 7};
        message.analysis.to_address = NetAddress{2, 5020, 100, 0};
        message.analysis.origin_text = "1:234/56.7@fidonet";
        message.analysis.destination_text = "2:5020/100";
    }

    std::vector<std::string> names_in_netmail() const { return node.names_in("netmail"); }

    std::string new_message() const { return node.read("netmail/2.msg"); }
};

#endif

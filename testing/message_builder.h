// Builds the bytes of a stored message for tests: a 190-byte header made by
// the same encoder the tracker reads it with, then body lines, control
// lines and raw bytes, ended by a NUL unless the test wants it open.
#ifndef VORELIN_TESTING_MESSAGE_BUILDER_H
#define VORELIN_TESTING_MESSAGE_BUILDER_H

#include <cstdint>
#include <string>

#include "formats/stored_message.h"

namespace testkit {

class MessageBuilder {
public:
    MessageBuilder() {
        header.from_name = "Sender";
        header.to_name = "Addressee";
        header.subject = "Test";
        header.date_time = "05 Mar 26  09:07:03";
    }

    MessageBuilder& from(uint16_t net, uint16_t node) {
        header.orig_net = net;
        header.orig_node = node;
        return *this;
    }
    MessageBuilder& to(uint16_t net, uint16_t node) {
        header.dest_net = net;
        header.dest_node = node;
        return *this;
    }
    MessageBuilder& attributes(uint16_t bits) {
        header.attributes = bits;
        return *this;
    }
    // A control line: 0x01, the text, CR.
    MessageBuilder& kludge(const std::string& text) { return raw("\x01" + text + "\r"); }
    // A text line ended by CR.
    MessageBuilder& line(const std::string& text) { return raw(text + "\r"); }
    // Bytes as they are, line ends and NULs included.
    MessageBuilder& raw(const std::string& bytes) {
        body += bytes;
        return *this;
    }
    // Leaves out the NUL that normally ends the body.
    MessageBuilder& without_nul() {
        nul_end = false;
        return *this;
    }

    std::string bytes() const {
        return encode_message_header(header) + body + (nul_end ? std::string(1, '\0') : "");
    }

    StoredMessageHeader header;
    std::string body;
    bool nul_end = true;
};

}  // namespace testkit

#endif

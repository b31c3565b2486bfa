#include "tracker/delivery/packet_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/packet.h"

namespace {

// The packed date field holds the very bytes the stored header would be
// written with: those read while the date text is unchanged, else the text.
TEST(PackedHeading, TakesTheDateBytesAsTheStoredHeaderHoldsThem) {
    using stored_message::kDateTime;
    const std::string date = "05 Mar 26  09:07:03";  // 19 characters and the NUL
    const auto raw_with_date = [](const std::string& field) {
        std::string raw(stored_message::kHeaderSize, '\0');
        raw.replace(kDateTime, field.size(), field);
        return raw;
    };
    struct Case {
        const char* what;
        std::string raw;
        std::string date_time;
    } cases[] = {
        {"composed here", "", date},
        {"composed, cut to the field", "", date + "0123"},
        {"as read", raw_with_date(date + '\0'), date},
        {"bytes after the NUL kept", raw_with_date(std::string("05 Mar 26\0junk!", 15)),
         "05 Mar 26"},
        {"twenty characters, no NUL", raw_with_date("05 Mar 26  09:07:03Z"),
         "05 Mar 26  09:07:03Z"},
        {"text changed since reading", raw_with_date(std::string("05 Mar 26\0junk!", 15)),
         "06 Mar 26"},
        {"header of another size", std::string(20, 'x'), date},
    };
    for (const Case& c : cases) {
        StoredMessageHeader header;
        header.raw = c.raw;
        header.date_time = c.date_time;
        header.from_name = "From";
        header.to_name = "To";
        header.subject = "Subj";
        const std::string expected_date =
            encode_message_header(header).substr(kDateTime, stored_message::kDateTimeSize);
        const std::string packed = write_packed_heading_from_stored(header);
        // The date field follows the type, four address words, attributes and cost.
        EXPECT_EQ(packed.substr(14, stored_message::kDateTimeSize), expected_date) << c.what;
    }
}

}  // namespace

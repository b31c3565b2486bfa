/*
 * Pins the exact JSON output for single strings and for a small tree, and runs each result through
 * the syntax checker of the test support as well. The last test tries that checker itself on good
 * and bad input, since its approval in the other two means nothing if it accepts everything.
 */
#include "viewer/json_writer.h"

#include <gtest/gtest.h>

#include "tests/support/json_syntax.h"

namespace {

TEST(JsonString, EscapesEveryByteThatJsonCannotCarry) {
    // Where a NUL is among the bytes the length must be given: "a\0b" without its 3 would end
    // after the a.
    const struct {
        std::string bytes;
        const char* json;
    } cases[] = {
        {"plain text", "\"plain text\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\OUT\\A.ZIP", "\"C:\\\\OUT\\\\A.ZIP\""},
        {"line\rnext\nlast\t", "\"line\\rnext\\nlast\\t\""},
        {std::string("\x01MSGID: 1:2/3", 13), "\"\\u0001MSGID: 1:2/3\""},
        {std::string("a\0b", 3), "\"a\\u0000b\""},
        {"\x1b[2J", "\"\\u001b[2J\""},
        {"\x7f", "\"\\u007f\""},
        // CP437 bytes stand for themselves: the byte's number as the
        // character's.
        {"\x80\xb0\xff", "\"\\u0080\\u00b0\\u00ff\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(json_string(c.bytes), c.json);
        EXPECT_TRUE(testsupport::is_json(json_string(c.bytes))) << json_string(c.bytes);
    }
}

TEST(JsonWriter, WritesTheTreeInOrder) {
    Report r = Report::object();
    r.add("kind", "packet");
    r.add_number("count", 2);
    r.add_truth("sound", false);
    // The returned reference fills the nested list in place; it is last used before r gets its
    // next field.
    Report& list = r.add("items", Report::list());
    list.push(Report::number(1));
    list.push(Report::object()).add("name", "x");
    r.add("empty_list", Report::list());
    r.add("empty_object", Report::object());
    const std::string json = to_json(r);
    EXPECT_EQ(json,
              "{\n"
              "  \"kind\": \"packet\",\n"
              "  \"count\": 2,\n"
              "  \"sound\": false,\n"
              "  \"items\": [\n"
              "    1,\n"
              "    {\n"
              "      \"name\": \"x\"\n"
              "    }\n"
              "  ],\n"
              "  \"empty_list\": [],\n"
              "  \"empty_object\": {}\n"
              "}\n");
    EXPECT_TRUE(testsupport::is_json(json));
}

TEST(JsonSyntax, RefusesWhatIsNotJson) {
    // Among the refused are a raw control byte, an escape JSON does not have, a byte that is no
    // whole UTF-8 character and a leading zero.
    for (const char* bad : {"", "{", "{\"a\" 1}", "[1,]", "\"\x01\"", "\"\\x41\"", "tru",
                            "{\"a\":1}x", "\"\xc3\"", "01"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(testsupport::is_json(bad));
    }
    for (const char* good : {"{}", "[]", "0", "-12", "true", "null", "\"\\u00ff\"",
                             " { \"a\" : [ 1 , \"b\" , false ] } "}) {
        SCOPED_TRACE(good);
        EXPECT_TRUE(testsupport::is_json(good));
    }
}

}  // namespace

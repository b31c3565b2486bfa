/*
 * Compares the escaped form of short byte strings with the exact HTML expected, covering markup,
 * quotes, control bytes and high bytes.
 */
#include "viewer/status/html_text.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlText, MarkupOfAMessageIsShownAsText) {
    // Strings with an explicit length keep a NUL byte; the bare literal would end at "a".
    const struct {
        std::string bytes;
        std::string html;
    } cases[] = {
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"a & b", "a &amp; b"},
        {"\" onmouseover='x'", "&quot; onmouseover=&#39;x&#39;"},
        {"&amp;", "&amp;amp;"},
        {std::string("\x01MSGID\x7f", 7), "\\x01MSGID\\x7F"},
        {"\x8e\xff", "&#142;&#255;"},
        {std::string("a\0b", 3), "a\\x00b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(status::html_text(c.bytes), c.html) << c.bytes;
}

}  // namespace

// Text from messages and files put into an HTML page as data: the
// characters that mean something in HTML become references, control bytes
// show as "\xNN", and bytes of 0x80 and above stand for the characters
// U+0080 to U+00FF, as the JSON output reads them. The page stays ASCII.
#ifndef VORELIN_VIEWER_STATUS_HTML_TEXT_H
#define VORELIN_VIEWER_STATUS_HTML_TEXT_H

#include <string>
#include <string_view>

namespace status {

// For element content and for attribute values in double or single quotes.
std::string html_text(std::string_view bytes);

}  // namespace status

#endif

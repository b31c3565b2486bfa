// Text from other systems made safe to show: names and subjects come from
// anywhere, and a CR or LF of theirs must not start a line of its own that
// reads as one of ours, nor a control character steer the console.
#ifndef VORELIN_COMMON_SHOWN_TEXT_H
#define VORELIN_COMMON_SHOWN_TEXT_H

#include <string>
#include <string_view>

// Control characters written as \r, \n, \t or \xNN; the rest as it is.
std::string shown_escaped(std::string_view text);

// The same, appended to `out`: a log line is built in one text.
void append_shown_escaped(std::string& out, std::string_view text);

#endif

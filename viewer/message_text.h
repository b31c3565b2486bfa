// The text of a message (stored, packed or from a JAM base) taken apart for
// reading: control lines, Via and PATH lines, SEEN-BY lines and the lines a
// person wrote. Lines end with CR; LF bytes are ignored, as FidoNet readers
// do.
#ifndef VORELIN_VIEWER_MESSAGE_TEXT_H
#define VORELIN_VIEWER_MESSAGE_TEXT_H

#include <string>
#include <string_view>
#include <vector>

#include "viewer/report.h"

// The lines of a text, each without its CR; a last line without CR is kept.
std::vector<std::string> text_lines(std::string_view text);

// Fields "control_lines" (without their 0x01), "via_lines", "path_lines",
// "seen_by_lines" and "text_lines", each a list of lines, added to `into`.
void add_message_text(Report& into, std::string_view text);

#endif

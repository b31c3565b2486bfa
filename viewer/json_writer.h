// The viewer's JSON: the report tree, indented by two blanks. Texts are the
// 8-bit bytes of the files (CP437 and other code pages), so every byte
// stands for itself: a byte of 0x80 and above is written as the character
// of the same number (\u0080 to \u00ff), a control byte as its escape. The
// output is plain ASCII, and a script gets the file's bytes back by
// encoding each text as Latin-1.
#ifndef VORELIN_VIEWER_JSON_WRITER_H
#define VORELIN_VIEWER_JSON_WRITER_H

#include <string>
#include <string_view>

#include "viewer/report.h"

// A JSON string literal, quotes included.
std::string json_string(std::string_view bytes);

// The whole tree, ended by a line end.
std::string to_json(const Report& report);

#endif

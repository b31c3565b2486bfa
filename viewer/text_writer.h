// The viewer's text for people: one "name: value" line per field, nested
// records and lists indented by two blanks, list items numbered. Bytes that
// a terminal would act on (control bytes, escape sequences) or that depend
// on a code page (0x80 and above) are shown as \xNN; a control line's 0x01
// is shown as ^A.
#ifndef VORELIN_VIEWER_TEXT_WRITER_H
#define VORELIN_VIEWER_TEXT_WRITER_H

#include <string>
#include <string_view>

#include "viewer/report.h"

// The bytes as the text output shows them.
std::string printable(std::string_view bytes);

std::string to_text(const Report& report);

#endif

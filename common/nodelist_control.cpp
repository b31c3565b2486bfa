/*
 * Splits a control line into its command and arguments, and tells numeric file extensions from
 * others. read_control_line trims the line, looks its first word up in the keyword table and lets
 * the command decide whether an address, a path or both follow. The cursor only moves forward, so
 * the address must be taken before the rest.
 */
#include "common/nodelist_control.h"

#include <cstring>

#include "common/address.h"
#include "common/field_cursor.h"
#include "platform/path.h"
#include "stringlib/quarvel.h"

namespace {

// The enum's own values serve as token values; 0 is free to mean "not found" because
// ControlCommand::none holds it.
const TokenEntry kControlKeywords[] = {
    {"NODELIST", static_cast<int32_t>(ControlCommand::nodelist)},
    {"NODELISTMASK", static_cast<int32_t>(ControlCommand::nodelist_mask)},
    {"NODELISTMASKNUMERIC", static_cast<int32_t>(ControlCommand::nodelist_mask_numeric)},
    {"NODELISTSEGMENT", static_cast<int32_t>(ControlCommand::nodelist_segment)},
    {"ADDRESS", static_cast<int32_t>(ControlCommand::address)},
    {"", 0},
};

// Line ends and trailing blanks are no part of a command.
void strip_line_end(std::string& line) {
    // Cuts the string at its first NUL, so that back() below looks at the end of the C text.
    line.resize(std::strlen(line.c_str()));
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
        line.pop_back();
}

}  // namespace

ControlLine read_control_line(std::string line) {
    ControlLine control;
    strip_line_end(line);
    // A ';' after a blank is not caught here and becomes an unknown keyword.
    if (line.empty() || line[0] == ';')
        return control;
    FieldCursor fields(line);  // only the blank separates
    control.keyword = fields.next_word();
    const int32_t value = GetToken(kControlKeywords, control.keyword.c_str(), 0, 0);
    control.command = value == 0 ? ControlCommand::unknown : static_cast<ControlCommand>(value);
    if (control.command == ControlCommand::nodelist_segment ||
        control.command == ControlCommand::address)
        control.address = fields.next_word();
    if (control.command != ControlCommand::address)
        control.path = fields.rest();
    return control;
}

bool has_numeric_extension(std::string_view name) {
    const std::string extension = platform::split_path(name).extension;
    // Without this, substr(1) below would throw on an empty extension.
    if (extension.empty())
        return false;
    // Zeros need a test of their own, since the one below takes 0 for "not a number".
    if (extension == ".0" || extension == ".00" || extension == ".000")
        return true;
    return decimal_value(std::string_view(extension).substr(1)) != 0;
}

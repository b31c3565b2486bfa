// The lines of koblex.ctl, the nodelist compiler's control file: one command
// a line (NODELIST, NODELISTMASK, NODELISTMASKNUMERIC, NODELISTSEGMENT,
// ADDRESS), keywords in any letter case, ";" in the first column for a
// comment, only blanks between words. KOBLEX carries the lines out; the
// setup tool's check reads them to find the nodelists the index is made of.
#ifndef VORELIN_COMMON_NODELIST_CONTROL_H
#define VORELIN_COMMON_NODELIST_CONTROL_H

#include <string>
#include <string_view>

inline constexpr char kControlFile[] = "koblex.ctl";

enum class ControlCommand {
    none,  // a blank line or a comment
    unknown,
    nodelist,
    nodelist_mask,
    nodelist_mask_numeric,
    nodelist_segment,
    address,
};

struct ControlLine {
    ControlCommand command = ControlCommand::none;
    std::string keyword;  // as written
    std::string address;  // NODELISTSEGMENT, ADDRESS
    std::string path;     // the nodelist or the mask: the rest of the line
};

// One line as read from the control file, its line end included or not.
ControlLine read_control_line(std::string line);

// True when the extension of `name` (after its last dot) reads as a number
// other than 0, or is exactly ".0", ".00" or ".000".
bool has_numeric_extension(std::string_view name);

#endif

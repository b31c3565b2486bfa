#include "indextools/compiler/control_file.h"

#include <cstring>
#include <vector>

#include "common/address.h"
#include "common/field_cursor.h"
#include "indextools/compiler/nodelist_compiler.h"
#include "indextools/compiler/nodelist_mask.h"
#include "indextools/compiler/text_line_reader.h"
#include "stringlib/quarvel.h"

namespace {

enum ControlKeyword : int32_t {
    kNodelist = 1,
    kNodelistMask = 2,
    kNodelistMaskNumeric = 3,
    kNodelistSegment = 4,
    kAddress = 5,
};

const TokenEntry kControlKeywords[] = {
    {"NODELIST", kNodelist},
    {"NODELISTMASK", kNodelistMask},
    {"NODELISTMASKNUMERIC", kNodelistMaskNumeric},
    {"NODELISTSEGMENT", kNodelistSegment},
    {"ADDRESS", kAddress},
    {"", 0},
};

// Line ends and trailing blanks are no part of a command.
void strip_line_end(std::string& line) {
    line.resize(std::strlen(line.c_str()));
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
        line.pop_back();
}

void set_context(Compilation& c, const NetAddress& address) {
    c.context = CompileContext{address.zone, address.net, address.node};
}

}  // namespace

void run_control_line(Compilation& c, std::string line) {
    strip_line_end(line);
    if (line.empty() || line[0] == ';')
        return;
    FieldCursor fields(line);  // only the blank separates
    const std::string keyword = fields.next_word();
    switch (GetToken(kControlKeywords, keyword.c_str(), 0, 0)) {
        case kNodelist:
            compile_nodelist(c, fields.rest());
            break;
        case kNodelistMask:
            compile_nodelist_mask(c, fields.rest(), MaskFilter::any_file);
            break;
        case kNodelistMaskNumeric:
            compile_nodelist_mask(c, fields.rest(), MaskFilter::numeric_extension);
            break;
        case kNodelistSegment:
            set_context(c, parse_address(fields.next_word()));
            compile_nodelist(c, fields.rest());
            break;
        case kAddress:
            set_context(c, parse_address(fields.next_word()));
            write_record(c);
            break;
        default:
            c.console.print("Error : Unknown Nodelist Command : " + keyword + "\n");
            break;
    }
}

void run_control_file(Compilation& c, platform::File& control) {
    TextLineReader reader(control);
    std::string line;
    while (reader.next_line(line))
        run_control_line(c, line);
}

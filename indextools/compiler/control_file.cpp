/*
 * Carries out the control file line by line, passing each command on to the nodelist compiler, the
 * mask compiler or the index. All commands work on one Compilation, whose context outlives the
 * line that set it. A plain NODELIST therefore starts from the zone and net that earlier lines
 * left, and the order of lines matters.
 */
#include "indextools/compiler/control_file.h"

#include <utility>

#include "common/address.h"
#include "common/nodelist_control.h"
#include "common/text_line_reader.h"
#include "indextools/compiler/nodelist_compiler.h"
#include "indextools/compiler/nodelist_mask.h"

namespace {

// All three numbers are replaced at once, and a point in the address is dropped.
void set_context(Compilation& c, const NetAddress& address) {
    c.context = CompileContext{address.zone, address.net, address.node};
}

}  // namespace

void run_control_line(Compilation& c, std::string line) {
    const ControlLine control = read_control_line(std::move(line));
    switch (control.command) {
        case ControlCommand::none:
            break;
        case ControlCommand::nodelist:
            compile_nodelist(c, control.path);
            break;
        case ControlCommand::nodelist_mask:
            compile_nodelist_mask(c, control.path, MaskFilter::any_file);
            break;
        case ControlCommand::nodelist_mask_numeric:
            compile_nodelist_mask(c, control.path, MaskFilter::numeric_extension);
            break;
        case ControlCommand::nodelist_segment:
            // The context must be set first: node lines in the segment take their zone and net
            // from it.
            set_context(c, parse_address(control.address));
            compile_nodelist(c, control.path);
            break;
        case ControlCommand::address:
            set_context(c, parse_address(control.address));
            write_record(c);
            break;
        case ControlCommand::unknown:
            // An unknown command is only reported; the lines after it still run.
            c.console.print("Error : Unknown Nodelist Command : " + control.keyword + "\n");
            break;
    }
}

void run_control_file(Compilation& c, platform::File& control) {
    TextLineReader reader(control);
    std::string line;
    while (reader.next_line(line))
        run_control_line(c, line);
}

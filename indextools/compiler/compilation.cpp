#include "indextools/compiler/compilation.h"

#include "common/exit_codes.h"
#include "common/fatal_exit.h"

void write_record(Compilation& c) {
    const IndexRecord record{c.context.zone, c.context.net, c.context.node, 0};
    if (!c.index.add(record))
        index_write_failed(c);
    c.console.show_record(record);
}

void index_write_failed(Compilation& c) {
    // A cut-short index would pass for a good one and leave nodes unlisted:
    // the old index stays.
    c.index.abandon();
    c.console.print("Can't write vorelin.ndx\n");
    fatal_exit(c.fs, kCompilerFailed, {"Can't write vorelin.ndx", true});
}

// Finding a command's row in a family's table. Families register one
// handler for many commands and look up what sets them apart by the
// command the runner dispatched on.
#ifndef VORELIN_TRACKER_SCRIPT_ROW_LOOKUP_H
#define VORELIN_TRACKER_SCRIPT_ROW_LOOKUP_H

#include <cstddef>

#include "common/command_table.h"

// The row of `rows` whose `command` is `command`. Only commands that the
// family registered from the same table are dispatched to it, so there
// always is one; the first row answers otherwise rather than crash.
template <typename Row, size_t N>
const Row& row_of(const Row (&rows)[N], Command command) {
    for (const Row& row : rows) {
        if (row.command == command)
            return row;
    }
    return rows[0];
}

#endif

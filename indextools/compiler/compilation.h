// What one compiler run carries from command to command: the console, the
// index being written, and the compilation context (current zone, net and
// node), which runs on from one nodelist into the next.
#ifndef VORELIN_INDEXTOOLS_COMPILER_COMPILATION_H
#define VORELIN_INDEXTOOLS_COMPILER_COMPILATION_H

#include <cstdint>

#include "indextools/compiler/index_writer.h"
#include "indextools/compiler/progress_console.h"
#include "platform/file_system.h"

struct CompileContext {
    uint16_t zone = 0;
    uint16_t net = 0;
    uint16_t node = 0;
};

struct Compilation {
    platform::FileSystem& fs;
    ProgressConsole& console;
    IndexWriter& index;
    CompileContext context;
    // A nodelist the control file names could not be opened, or a mask found
    // none to compile: the index would lack its nodes, so the old one stays.
    bool nodelist_missing = false;
};

// Writes the record of the current context (point 0) and shows its progress
// line. An index that can no longer be written ends the run with code 1.
void write_record(Compilation& c);

// The end of a run whose index could not be written completely; the old
// index stays in place.
[[noreturn]] void index_write_failed(Compilation& c);

#endif

// Compiling one nodelist (FTS-0005 lines, as far as the index needs them):
// the prefix and number of each line move the compilation context, and each
// zone, region, net and node line adds its record to the index.
#ifndef VORELIN_INDEXTOOLS_COMPILER_NODELIST_COMPILER_H
#define VORELIN_INDEXTOOLS_COMPILER_NODELIST_COMPILER_H

#include <string>
#include <string_view>

#include "indextools/compiler/compilation.h"

// Prints "Compiling nodelist : <path>", then compiles the file, or reports
// that it cannot be opened.
void compile_nodelist(Compilation& c, const std::string& path);

// One line as read from a nodelist, line feed included (at most 254
// characters are looked at, as a read never gives more).
void compile_nodelist_line(Compilation& c, std::string_view line);

#endif

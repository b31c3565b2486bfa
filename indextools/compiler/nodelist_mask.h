// NODELISTMASK and NODELISTMASKNUMERIC: every file that a wildcard mask finds
// is compiled, in the order of the directory search; the numeric form takes
// only files whose extension is a number (NODELIST.123, NODELIST.000), so
// that archives lying beside the lists are passed over.
#ifndef VORELIN_INDEXTOOLS_COMPILER_NODELIST_MASK_H
#define VORELIN_INDEXTOOLS_COMPILER_NODELIST_MASK_H

#include <string>
#include <string_view>

#include "indextools/compiler/compilation.h"

enum class MaskFilter { any_file, numeric_extension };

// True when the extension of `name` (after its last dot) reads as a number
// other than 0, or is exactly ".0", ".00" or ".000".
bool has_numeric_extension(std::string_view name);

// Compiles every file that `mask` matches and `filter` lets through, or
// reports that the mask found nothing.
void compile_nodelist_mask(Compilation& c, const std::string& mask, MaskFilter filter);

#endif

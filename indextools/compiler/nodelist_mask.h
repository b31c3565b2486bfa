// NODELISTMASK and NODELISTMASKNUMERIC: every file that a wildcard mask finds
// is compiled, in the order of the directory search; the numeric form takes
// only files whose extension is a number (NODELIST.123, NODELIST.000), so
// that archives lying beside the lists are passed over.
#ifndef VORELIN_INDEXTOOLS_COMPILER_NODELIST_MASK_H
#define VORELIN_INDEXTOOLS_COMPILER_NODELIST_MASK_H

#include <string>
#include <string_view>

#include "common/nodelist_control.h"
#include "indextools/compiler/compilation.h"

enum class MaskFilter { any_file, numeric_extension };

// Compiles every file that `mask` matches and `filter` lets through, or
// reports that the mask found nothing.
void compile_nodelist_mask(Compilation& c, const std::string& mask, MaskFilter filter);

#endif

/*
 * Expands a nodelist mask into file names and hands each name that passes the filter to the
 * nodelist compiler, in the sorted order of the search.
 */
#include "indextools/compiler/nodelist_mask.h"

#include "common/address.h"
#include "indextools/compiler/nodelist_compiler.h"
#include "platform/directory_search.h"
#include "platform/path.h"

void compile_nodelist_mask(Compilation& c, const std::string& mask, MaskFilter filter) {
    const platform::PathParts parts = platform::split_path(mask);
    bool compiled = false;
    for (const auto& name : platform::find_files(c.fs, mask)) {
        if (filter == MaskFilter::numeric_extension && !has_numeric_extension(name))
            continue;
        // The search returns bare names, so the mask's drive and directory go back in front.
        compile_nodelist(c, parts.drive + parts.directory + name);
        compiled = true;
    }
    // Names that the filter turned away do not count as compiled.
    if (!compiled) {
        c.console.print("Nodelists " + mask + " not found\n");
        c.nodelist_missing = true;
    }
}

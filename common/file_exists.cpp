/*
 * A pattern exists when the directory search returns at least one entry.
 */
#include "common/file_exists.h"

#include "platform/directory_search.h"

bool file_exists(platform::FileSystem& fs, const std::string& pattern) {
    return !platform::find_files(fs, pattern).empty();
}

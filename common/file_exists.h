// Does a file name or wildcard pattern match anything on disk.
#ifndef VORELIN_COMMON_FILE_EXISTS_H
#define VORELIN_COMMON_FILE_EXISTS_H

#include <string>

#include "platform/file_system.h"

bool file_exists(platform::FileSystem& fs, const std::string& pattern);

#endif

// Replaces a set of files all at once or not at all, so that the tracker
// never starts on a new vorelin.cfg beside an old vorelin.dmn, and a full
// disk never leaves a half-written configuration file.
//
// Each new file is staged as "<name>~new" in the same directory (written and
// pushed to the disk, platform/staged_file.h); each old file gets a second
// name "<name>~old"; then the new files are renamed over the old ones. A failure at any step puts
// back what was already replaced and removes every "~new" and "~old" file.
#ifndef VORELIN_SETUP_FILE_SET_REPLACEMENT_H
#define VORELIN_SETUP_FILE_SET_REPLACEMENT_H

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "formats/config_set.h"

inline constexpr char kNewSuffix[] = "~new";
inline constexpr char kOldSuffix[] = "~old";

struct Replacement {
    bool replaced = false;
    // After a failure: every old file stands again as it was (false only
    // when putting one back failed too; the messages say where it is).
    bool old_files_intact = true;
    // Why it failed; or, after a success, a file that could not be cleaned
    // away.
    std::vector<std::string> messages;
};

// `images` name their files by path; the same directory holds the
// temporaries.
Replacement replace_files(platform::FileSystem& fs, const std::vector<FileImage>& images);

#endif

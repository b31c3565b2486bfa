// The scripts of one run, each read once and kept with its labels indexed.
// Every script run over a message and every jump asks for the text again;
// the file is then only looked at (size, modification time, which file the
// name stands for) and read again only when it has changed, so lines added
// to a script during the run are still found.
#ifndef VORELIN_TRACKER_SCRIPT_SCRIPT_CACHE_H
#define VORELIN_TRACKER_SCRIPT_SCRIPT_CACHE_H

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/file_status.h"
#include "platform/file_system.h"
#include "tracker/state/script_reader.h"

class ScriptCache {
public:
    // The text of the script file `path` as the file stands now; null when
    // it cannot be read, and then, given `failure`, the status of the step
    // that failed.
    std::shared_ptr<const ScriptText> text_of(platform::FileSystem& fs, const std::string& path,
                                              platform::FileStatus* failure = nullptr);

private:
    struct Entry {
        platform::FileInfo read_at;  // the file as it was looked at before the reading
        std::shared_ptr<const ScriptText> text;
    };
    std::unordered_map<std::string, Entry> entries_;
};

#endif

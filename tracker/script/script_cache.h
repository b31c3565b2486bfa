// The scripts of one run, each read once and kept with its labels indexed.
// Every script run over a message and every jump asks for the text again;
// the file is then only looked at (size, modification time, which file the
// name stands for) and read again only when it has changed, so lines added
// to a script during the run are still found. At the start of a script run
// over the messages it is looked at no more than once a second, and again
// after anything of the run that may have changed it.
#ifndef VORELIN_TRACKER_SCRIPT_SCRIPT_CACHE_H
#define VORELIN_TRACKER_SCRIPT_SCRIPT_CACHE_H

#include <ctime>
#include <memory>
#include <optional>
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

    // The same, but once look_once_per_second() was called, a file already
    // looked at in the calendar second `now` is not looked at again until
    // look_again(): for the start of every script run over the messages.
    std::shared_ptr<const ScriptText> text_in_second(platform::FileSystem& fs,
                                                     const std::string& path, std::time_t now,
                                                     platform::FileStatus* failure = nullptr);

    // Every script is looked at again when next asked for: something of
    // this run may have changed it (a file written, a program started), or
    // a batch of messages is done.
    void look_again() { ++looks_; }

    void look_once_per_second() { paced_ = true; }

private:
    struct Entry {
        platform::FileInfo read_at;  // the file as it was looked at before the reading
        std::shared_ptr<const ScriptText> text;
        // When it was last looked at: a calendar second, and the look_again()
        // count then.
        std::optional<std::time_t> looked_second;
        unsigned long looks = 0;
    };
    std::unordered_map<std::string, Entry> entries_;
    unsigned long looks_ = 0;
    bool paced_ = false;
};

#endif

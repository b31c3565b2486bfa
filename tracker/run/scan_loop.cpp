#include "tracker/run/scan_loop.h"

#include <string>

#include "platform/directory_search.h"
#include "platform/path.h"
#include "tracker/run/process_message.h"

void split_scan_mask(Tracker& t) {
    const platform::PathParts parts = platform::split_path(t.config.record.scan_mask);
    t.mask_drive = parts.drive;
    t.mask_directory = parts.directory;
}

void scan_messages(Tracker& t) {
    const std::vector<std::string> names =
        platform::find_files(t.env.fs, t.config.record.scan_mask);
    if (names.empty()) {
        t.log.write('^', "Nothing to do");
        return;
    }
    for (const std::string& name : names) {
        t.message_path = t.mask_drive + t.mask_directory + name;
        t.log.progress_line = true;
        if (!t.log.quiet) {
            t.env.console.write("\r" + std::string(79, ' ') + "\rScaning : " + t.message_path);
            t.log.write('~', "Scaning : " + t.message_path);
        }
        process_message(t);
    }
}

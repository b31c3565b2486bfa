#include "tracker/run/scan_loop.h"

#include <string>

#include "common/fatal_exit.h"
#include "platform/directory_search.h"
#include "platform/path.h"
#include "tracker/run/process_message.h"
#include "tracker/run/scan_folder_probe.h"
#include "tracker/state/durable_batch.h"

void split_scan_mask(Tracker& t) {
    const platform::PathParts parts = platform::split_path(t.config.record.scan_mask);
    t.mask_drive = parts.drive;
    t.mask_directory = parts.directory;
}

void scan_messages(Tracker& t, FloorMemories& memories, const CommandHandlers& handlers) {
    const std::vector<std::string> names =
        platform::find_files(t.env.fs, t.config.record.scan_mask);
    if (names.empty()) {
        t.log.write('^', "Nothing to do");
        flush_durable_batch(t.batch_flush());  // node flags taken over from a dead run go
        return;
    }
    const std::string folder = t.mask_drive + t.mask_directory;
    if (const platform::FileStatus probed = probe_scan_folder(t.env.fs, folder); !probed.ok()) {
        // Handed on, they would all be handed on again by every later run.
        t.log.write('!', "Can't remove messages from " + platform::directory_or_current(folder) +
                             ", none of them is handed on: " + probed.message());
        return;
    }
    // A line and a script run for every message: the log's name and the
    // scripts are looked at once a second, and again after every batch.
    t.log.look_at_name_once_per_second();
    memories.script.scripts.look_once_per_second();
    try {
        for (const std::string& name : names) {
            // Between messages, the only point where no message is half done.
            stop_if_asked(t.env.fs, [&t](int signal) {
                flush_durable_batch(t.batch_flush());  // before the busy flag goes
                t.log.write('!', "Stopped by signal " + std::to_string(signal) +
                                     "; the other messages wait for the next run");
                return t.log.echoes('!');
            });
            t.message_path = t.mask_drive + t.mask_directory + name;
            t.log.progress_line = true;
            if (!t.log.quiet) {
                t.env.console.write("\r" + std::string(79, ' ') + "\rScaning : " + t.message_path);
                t.log.write('~', "Scaning : " + t.message_path);
            }
            process_message(t, memories, handlers);
            const uint64_t batch = t.durable_batch.number;
            flush_full_durable_batch(t.batch_flush());
            if (t.durable_batch.number != batch) {
                t.log.look_at_name_again();
                memories.script.scripts.look_again();
            }
        }
    } catch (...) {
        // Whatever ends the run, the mail already handed on and on the disk
        // leaves its old place; the rest stays where it was.
        flush_durable_batch(t.batch_flush());
        throw;
    }
    flush_durable_batch(t.batch_flush());
}

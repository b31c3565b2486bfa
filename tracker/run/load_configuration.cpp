#include "tracker/run/load_configuration.h"

#include <new>

#include "common/busy_flag.h"
#include "common/exit_codes.h"
#include "common/fatal_exit.h"
#include "common/file_exists.h"
#include "platform/file_status.h"
#include "tracker/state/logged_exit.h"

namespace {

// A flag that cannot be created (read-only directory, no space, no inodes)
// ends the run: without it, a second run could work on the same mail. So
// does a directory, link or FIFO of its name, which no run can hold: left
// alone, it would stop mail for ever without a word.
void end_when_busy(Tracker& t) {
    BusyFlag flag = take_busy_flag(t.env.fs, t.env.console);
    switch (flag.result) {
        case BusyFlagResult::taken:
            t.busy_flag = std::move(flag.held);
            return;
        case BusyFlagResult::busy:
            t.log.print("Vorelin is busy\n");
            end_program(kTrackerDone);
        case BusyFlagResult::not_created:
            t.log.print("Fatal : Can't create vorelin.bsy\n");
            end_program(kTrackerBusyFlagNotCreated, {"Can't create vorelin.bsy", true});
        case BusyFlagResult::not_a_file:
            t.log.print("Fatal : " + flag.problem + "\n");
            end_program(kTrackerBusyFlagNotCreated, {flag.problem, true});
    }
}

void read_config_record(Tracker& t) {
    platform::FileSystem& fs = t.env.fs;
    auto file = fs.open(kConfigFile, platform::OpenMode::read_regular_followed);
    if (!file) {
        t.log.print("Fatal : Can't open vorelin.cfg\n");
        fatal_exit(fs, kTrackerNoConfiguration, {"Can't open vorelin.cfg", true});
    }
    char buffer[config_format::kFileWithTailSize] = {};
    const platform::Result<size_t> got = file->read(buffer, sizeof buffer);
    file->close();
    const std::string_view bytes(buffer, got.value_or(0));
    if (!has_config_signature(bytes)) {
        t.log.print("Fatal : File vorelin.cfg is not a Vorelin configuration file\n");
        fatal_exit(fs, kTrackerNoConfiguration,
                   {"File vorelin.cfg is not a Vorelin configuration file", true});
    }
    t.config.record = decode_config_file(bytes);
    // No console text here, as ever; standard error still says why.
    if (t.config.record.version != config_format::kFormatVersion)
        fatal_exit(fs, kTrackerBadFormatOrIndex,
                   {"vorelin.cfg has format version " + std::to_string(t.config.record.version) +
                        "; this tracker reads version 1",
                    false});
}

void load_index(Tracker& t) {
    auto bytes = platform::read_whole_file(t.env.fs, kNodeIndexFile);
    if (!bytes) {
        t.log.write('^', "Can't open vorelin.ndx, run nodelist compiler.");
        t.config.index_missing = true;
        return;
    }
    size_t records = 0;
    try {
        const std::vector<IndexRecord> list = decode_index_records(*bytes);
        records = list.size();
        t.config.index = NodeIndex(list);
    } catch (const std::bad_alloc&) {
        logged_fatal_exit(t, kTrackerOutOfMemory, "Not Enough memmory to load vorelin.ndx.");
    }
    if (records == 0) {
        logged_fatal_exit(t, kTrackerBadFormatOrIndex,
                          "File vorelin.ndx is empty or corrupt, run nodelist compiler.");
    }
}

// A list file read the way every program reads it; the status of the step
// that failed when it cannot be read.
template <typename Entry>
platform::FileStatus load_list(Tracker& t, const char* file_name,
                               std::vector<Entry> (*decode)(std::string_view),
                               std::vector<Entry>& list, const char* memory_message,
                               int memory_code) {
    std::string bytes;
    if (platform::FileStatus read = platform::read_file(t.env.fs, file_name, bytes); !read.ok())
        return read;
    try {
        list = decode(bytes);
    } catch (const std::bad_alloc&) {
        logged_fatal_exit(t, memory_code, memory_message);
    }
    return {};
}
}  // namespace

void load_configuration(Tracker& t) {
    end_when_busy(t);
    read_config_record(t);
    load_index(t);
    load_list(t, kAkaFile, decode_aka_list, t.config.akas,
              "Not Enough memmory to load vorelin.aka.", kTrackerAkasOutOfMemory);
    if (!load_list(t, kScriptListFile, decode_mask_list, t.config.scripts,
                   "Not Enough memmory to load vorelin.msk.", kTrackerOutOfMemory)
             .ok()) {
        t.log.write('^', "Can't open vorelin.msk, scaning without any user script.");
    }
    if (const platform::FileStatus read =
            load_list(t, kDomainFile, decode_domain_list, t.config.domains,
                      "Not Enough memmory to load vorelin.dmn.", kTrackerOutOfMemory);
        !read.ok()) {
        logged_fatal_exit(t, kTrackerDomainsNotOpened,
                          "Can't open vorelin.dmn, run setup utility.: " + read.reason());
    }
}

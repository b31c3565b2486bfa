#include "tracker/run/load_configuration.h"

#include <cstring>
#include <new>

#include "common/busy_flag.h"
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
            end_program(0);
        case BusyFlagResult::not_created:
            t.log.print("Fatal : Can't create vorelin.bsy\n");
            end_program(kBusyFlagNotCreated, {"Can't create vorelin.bsy", true});
        case BusyFlagResult::not_a_file:
            t.log.print("Fatal : " + flag.problem + "\n");
            end_program(kBusyFlagNotCreated, {flag.problem, true});
    }
}

void read_config_record(Tracker& t) {
    platform::FileSystem& fs = t.env.fs;
    auto file = fs.open(kConfigFile, platform::OpenMode::read_regular_followed);
    if (!file) {
        t.log.print("Fatal : Can't open vorelin.cfg\n");
        fatal_exit(fs, 1, {"Can't open vorelin.cfg", true});
    }
    char buffer[config_format::kFileWithTailSize] = {};
    const long got = file->read(buffer, sizeof buffer);
    file->close();
    // The signature is compared as a NUL-terminated text.
    if (got < static_cast<long>(config_format::kSignatureSize) ||
        std::memchr(buffer, '\0', config_format::kSignatureSize) == nullptr ||
        std::strcmp(buffer, config_format::kSignature) != 0) {
        t.log.print("Fatal : File vorelin.cfg is not a Vorelin configuration file\n");
        fatal_exit(fs, 1, {"File vorelin.cfg is not a Vorelin configuration file", true});
    }
    const size_t record_bytes = static_cast<size_t>(got) - config_format::kSignatureSize;
    t.config.record = decode_config_record(
        std::string_view(buffer + config_format::kSignatureSize, record_bytes));
    // No console text here, as ever; standard error still says why.
    if (t.config.record.version != config_format::kFormatVersion)
        fatal_exit(fs, 4,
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
        logged_fatal_exit(t, 2, "Not Enough memmory to load vorelin.ndx.");
    }
    if (records == 0) {
        logged_fatal_exit(t, 4, "File vorelin.ndx is empty or corrupt, run nodelist compiler.");
    }
}

// Whole records of `size` bytes, in file order; a record cut short at the
// end of the file is dropped.
template <typename Entry, typename Decode>
bool load_list(Tracker& t, const char* file_name, size_t size, Decode decode,
               std::vector<Entry>& list, const char* memory_message, int memory_code) {
    auto bytes = platform::read_whole_file(t.env.fs, file_name);
    if (!bytes)
        return false;
    try {
        for (size_t at = 0; at + size <= bytes->size(); at += size) {
            list.push_back(decode(std::string_view(*bytes).substr(at, size)));
        }
    } catch (const std::bad_alloc&) {
        logged_fatal_exit(t, memory_code, memory_message);
    }
    return true;
}

// An AKA record is kept as soon as its zone text is complete; what is missing
// of the rest at the end of the file reads as empty.
void load_akas(Tracker& t) {
    auto bytes = platform::read_whole_file(t.env.fs, kAkaFile);
    if (!bytes)
        return;
    const std::string_view all(*bytes);
    try {
        for (size_t at = 0; at + config_format::kText <= all.size();
             at += config_format::kAkaSize) {
            t.config.akas.push_back(decode_aka(all.substr(at, config_format::kAkaSize)));
        }
    } catch (const std::bad_alloc&) {
        logged_fatal_exit(t, 8, "Not Enough memmory to load vorelin.aka.");
    }
}

}  // namespace

void load_configuration(Tracker& t) {
    end_when_busy(t);
    read_config_record(t);
    load_index(t);
    load_akas(t);
    if (!load_list(t, kScriptListFile, config_format::kMaskSize, decode_mask, t.config.scripts,
                   "Not Enough memmory to load vorelin.msk.", 2)) {
        t.log.write('^', "Can't open vorelin.msk, scaning without any user script.");
    }
    if (!load_list(t, kDomainFile, config_format::kDomainSize, decode_domain, t.config.domains,
                   "Not Enough memmory to load vorelin.dmn.", 2)) {
        logged_fatal_exit(t, 6,
                          "Can't open vorelin.dmn, run setup utility.: " +
                              platform::file_failure(t.env.fs, "open", kDomainFile).reason());
    }
}

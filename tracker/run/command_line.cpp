/*
 * Reads the argument list in three separate walks: one picks the run modes, one checks the line,
 * and one applies the options to the loaded configuration. All three step over an option's values
 * by the same count, so a value is never mistaken for an option. The check must come before the
 * applying walk, which reads values without looking whether they are there.
 */
#include "tracker/run/command_line.h"

#include <new>

#include "common/exit_codes.h"
#include "common/fatal_exit.h"
#include "formats/config_files.h"
#include "stringlib/quarvel.h"
#include "tracker/delivery/unpacker.h"
#include "tracker/state/logged_exit.h"

const char kUsageText[] =
    "Command line arguments:\n"
    " /H - Display this help message.\n"
    " /Q - Quiet mode.\n"
    " /F <mask> - Scan files using <mask> instead of configuration file mask.\n"
    " /S <script> - Execute only one script <script>.\n"
    " /U <fromdir> <todir> - Unpack PKT from directory <fromdir> to directory <todir>.\n"
    " /N - Dry run: show every change the run would make, and make none.\n"
    " /T - Trace the scripts: each line, its expansion, prefixes, result and jumps.\n";

namespace {

// The null entry ends the table. Option numbers start at 1, so that 0 can stand for a word that is
// no option.
const TokenEntry kOptions[] = {
    {"/H", kOptionHelp},     {"/Q", kOptionQuiet},  {"/F", kOptionMask},  {"/S", kOptionScript},
    {"/U", kOptionUnpack},   {"/N", kOptionDryRun}, {"/T", kOptionTrace}, {"-h", kOptionHelp},
    {"--help", kOptionHelp}, {nullptr, 0},
};

int option_of(const std::string& word) {
    return GetToken(kOptions, word.c_str(), 0, 0);
}

size_t values_of(int option) {
    switch (option) {
        case kOptionMask:
        case kOptionScript:
            return 1;
        case kOptionUnpack:
            return 2;
        default:
            return 0;
    }
}

[[noreturn]] void reject(Tracker& t, const std::string& what) {
    t.log.print(what + "\nTry VORELIN /H.\n");
    end_program(kTrackerBadCommandLine, {what, true});
}

}  // namespace

RunModes run_modes(const std::vector<std::string>& args) {
    RunModes modes;
    for (size_t i = 0; i < args.size(); ++i) {
        const int option = option_of(args[i]);
        if (option == kOptionDryRun)
            modes.dry_run = true;
        if (option == kOptionTrace)
            modes.trace = true;
        // With "/F /N" the count moves i onto /N and the loop steps past it, so /N is a mask here
        // and not a dry run. Values missing at the end just end the loop.
        i += values_of(option);
    }
    return modes;
}

void check_command_line(Tracker& t, const std::vector<std::string>& args) {
    constexpr size_t kLongest = config_format::kText - 1;
    for (size_t i = 0; i < args.size(); ++i) {
        const int option = option_of(args[i]);
        if (option == 0)
            reject(t, "Unknown command line argument : " + args[i]);
        // Arguments are judged in order: "/H /X" prints the usage and ends, while "/X /H" is
        // rejected at /X.
        if (option == kOptionHelp) {
            t.log.print(kUsageText);
            end_program(kTrackerDone);
        }
        if (option == kOptionQuiet)
            t.log.quiet = true;
        const size_t values = values_of(option);
        // For "/U in", i is 0 and 0 + 2 >= 2, so the second value is missing. An option without
        // values never gets here, as i is below the size.
        if (i + values >= args.size()) {
            reject(t, "Command line argument " + args[i] + " needs " +
                          (values == 1 ? "a value" : "two values"));
        }
        for (size_t v = 1; v <= values; ++v) {
            if (args[i + v].size() > kLongest) {
                reject(t, "Command line value too long (more than " + std::to_string(kLongest) +
                              " characters) : " + args[i + v]);
            }
        }
        i += values;
    }
}

void apply_command_line(Tracker& t, FloorMemories& memories, const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const int option = option_of(args[i]);
        if (option == kOptionMask) {
            t.config.record.scan_mask = args[i + 1];
        } else if (option == kOptionScript) {
            try {
                // Replaces the whole configured list with one entry, so a later /S also replaces
                // an earlier one.
                t.config.scripts.assign(1, MaskEntry{args[i + 1]});
            } catch (const std::bad_alloc&) {
                logged_fatal_exit(t, kTrackerOutOfMemory, "Not Enough memmory.");
            }
        } else if (option == kOptionUnpack) {
            // Unpacking happens right here, while the walk is still going on, so options further
            // along the line have not been applied yet.
            const FilePublishing publishing = t.publishing();
            const BatchFlush flush = t.batch_flush();
            unpack_packets({publishing, flush, t.config.record.use_lastread != 0, memories.compose,
                            memories.journal.get()},
                           args[i + 1], args[i + 2]);
        }
        i += values_of(option);
    }
}

#include "indextools/compiler/koblex.h"

#include <cstdio>

#include "common/busy_flag.h"
#include "common/exit_codes.h"
#include "common/fatal_exit.h"
#include "common/file_exists.h"
#include "common/text_line_reader.h"
#include "common/version.h"
#include "indextools/compiler/compilation.h"
#include "indextools/compiler/control_file.h"
#include "indextools/compiler/index_writer.h"
#include "indextools/compiler/progress_console.h"
#include "stringlib/quarvel.h"

const char kKoblexBanner[] = "Vorelin %s Nodelist Compiler (c) The Vorelin developers\n";

namespace {

constexpr int32_t kHelp = 1;
const TokenEntry kArguments[] = {{"/H", kHelp}, {"-h", kHelp}, {"--help", kHelp}, {"", 0}};

void print_banner(platform::Console& console) {
    char line[120];
    std::snprintf(line, sizeof line, kKoblexBanner, kVersionText);
    console.write(line);
}

// The first argument decides: /H shows the help, anything else is refused.
// Both end the run, which by now holds the busy flag.
void check_arguments(platform::Env& env, const std::vector<std::string>& args) {
    if (args.empty())
        return;
    const std::string& arg = args.front();
    if (GetToken(kArguments, arg.c_str(), 0, 0) != kHelp) {
        env.console.write("Unknown command line argument : " + arg + "\nTry KOBLEX /H.\n");
        fatal_exit(env.fs, kCompilerBadArgument, {"Unknown command line argument : " + arg, true});
    }
    env.console.write("Command line arguments:\n");
    env.console.write(" /H - Display this help message\n");
    fatal_exit(env.fs, kCompilerDone);
}

void create_index(platform::Env& env, IndexWriter& index) {
    if (!index.create().ok()) {
        env.console.write("Can't create vorelin.ndx\n");
        fatal_exit(env.fs, kCompilerFailed, {"Can't create vorelin.ndx", true});
    }
}

void compile_index(platform::Env& env, platform::File& control) {
    IndexWriter index(env.fs, kNodeIndexFile);
    create_index(env, index);
    ProgressConsole console(env.console);
    Compilation c{env.fs, console, index, CompileContext{}};
    run_control_file(c, control);
    control.close();
    if (c.nodelist_missing) {
        index.abandon();
        console.print_on_its_own_line("A nodelist is missing: vorelin.ndx left as it was\n");
        fatal_exit(env.fs, kCompilerFailed,
                   {"A nodelist is missing: vorelin.ndx left as it was", true});
    }
    if (!index.finish())
        index_write_failed(c);
    console.print("\n");
}

}  // namespace

int run_koblex(platform::Env env, const std::vector<std::string>& args) {
    try {
        // Opened before anything else; whether it opened is asked only once
        // the run holds the busy flag. A FIFO here would hold the run before
        // it says a word: only a regular file (or a link to one) is read.
        auto control =
            open_text_file(env.fs, kControlFile, platform::OpenMode::read_regular_followed);
        print_banner(env.console);
        // Held, when taken, until the flag's name is removed. Any failure to
        // create the flag other than "it exists" goes unreported and the run
        // goes on; a directory, link or FIFO of its name would stop every
        // run for ever, and ends this one with a word.
        const BusyFlag flag = take_busy_flag(env.fs, env.console);
        if (flag.result == BusyFlagResult::busy) {
            env.console.write("Vorelin is busy\n");
            return kCompilerDone;
        }
        if (flag.result == BusyFlagResult::not_a_file) {
            env.console.write(flag.problem + "\n");
            end_program(kCompilerFailed, {flag.problem, true});
        }
        check_arguments(env, args);
        if (!control) {
            env.console.write("Can't open koblex.ctl\n");
            fatal_exit(env.fs, kCompilerFailed, {"Can't open koblex.ctl", true});
        }
        compile_index(env, *control);
        // The index is whole by now: a stop asked for meanwhile is only
        // reported by the exit code.
        stop_if_asked(env.fs, [&env](int signal) {
            env.console.write("Stopped by signal " + std::to_string(signal) + "\n");
            return true;
        });
        release_busy_flag(env.fs);
        return kCompilerDone;
    } catch (const ProgramExit& exit) {
        report_exit(env.console, "KOBLEX", exit);
        return exit.code;
    }
}

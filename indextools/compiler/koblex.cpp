#include "indextools/compiler/koblex.h"

#include <cstdio>

#include "indextools/compiler/compilation.h"
#include "indextools/compiler/control_file.h"
#include "indextools/compiler/index_writer.h"
#include "indextools/compiler/progress_console.h"
#include "indextools/compiler/text_line_reader.h"
#include "stringlib/quarvel.h"
#include "tracker/run/fatal_exit.h"
#include "tracker/run/file_exists.h"
#include "tracker/run/version.h"

const char kKoblexBanner[] = "Vorelin %s Nodelist Compiler (c) The Vorelin developers\n";

namespace {

constexpr int32_t kHelp = 1;
const TokenEntry kArguments[] = {{"/H", kHelp}, {"", 0}};

void print_banner(platform::Console& console) {
    char line[120];
    std::snprintf(line, sizeof line, kKoblexBanner, kVersionText);
    console.write(line);
}

// True when this run now holds vorelin.bsy. The flag is created in one
// atomic step, so of two runs started together only one gets it.
bool take_busy_flag(platform::FileSystem& fs) {
    if (file_exists(fs, kBusyFlagFile))
        return false;
    auto flag = fs.open(kBusyFlagFile, platform::OpenMode::create_exclusive);
    if (flag) {
        flag->close();
        return true;
    }
    // Created by another run since the test above: busy. Any other failure
    // to create the flag goes unreported and the run goes on.
    return !fs.stat(kBusyFlagFile).has_value();
}

// The first argument decides: /H shows the help, anything else is refused.
// Both end the run, which by now holds the busy flag.
void check_arguments(platform::Env& env, const std::vector<std::string>& args) {
    if (args.empty())
        return;
    const std::string& arg = args.front();
    if (GetToken(kArguments, arg.c_str(), 0, 0) != kHelp) {
        env.console.write("Unknown command line argument : " + arg + "\nTry KOBLEX /H.\n");
        fatal_exit(env.fs, 3);
    }
    env.console.write("Command line arguments:\n");
    env.console.write(" /H - Display this help message\n");
    fatal_exit(env.fs, 0);
}

std::unique_ptr<platform::File> create_index(platform::Env& env) {
    auto file = env.fs.open(kNodeIndexFile, platform::OpenMode::create_truncate);
    if (!file) {
        env.console.write("Can't create vorelin.ndx\n");
        fatal_exit(env.fs, 1);
    }
    return file;
}

void compile_index(platform::Env& env, platform::File& control) {
    IndexWriter index(create_index(env));
    ProgressConsole console(env.console);
    Compilation c{env.fs, console, index, CompileContext{}};
    run_control_file(c, control);
    control.close();
    if (!index.finish())
        index_write_failed(c);
    console.print("\n");
}

}  // namespace

int run_koblex(platform::Env env, const std::vector<std::string>& args) {
    try {
        // Opened before anything else; whether it opened is asked only once
        // the run holds the busy flag.
        auto control = open_text_file(env.fs, kControlFile);
        print_banner(env.console);
        if (!take_busy_flag(env.fs)) {
            env.console.write("Vorelin is busy\n");
            return 0;
        }
        check_arguments(env, args);
        if (!control) {
            env.console.write("Can't open koblex.ctl\n");
            fatal_exit(env.fs, 1);
        }
        compile_index(env, *control);
        env.fs.remove(kBusyFlagFile);
        return 0;
    } catch (const ProgramExit& exit) {
        return exit.code;
    }
}

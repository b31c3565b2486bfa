/*
 * Turns a command line into arguments, writes single arguments so that they survive that
 * splitting, and runs a program to its end. Splitting and quoting mirror each other's backslash
 * rules, so a change to one needs the same change in the other. Starting takes arguments already
 * split and passes them on without a shell.
 */
#include "platform/process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace platform {

std::vector<std::string> split_command_line(std::string_view line) {
    std::vector<std::string> args;
    size_t i = 0;
    const size_t n = line.size();
    for (;;) {
        while (i < n && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= n)
            break;
        std::string arg;
        bool quoted = false;
        // Blanks end an argument only outside quotes; an unclosed quote therefore takes in the
        // rest of the line.
        while (i < n && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            if (line[i] == '\\') {
                size_t slashes = 0;
                while (i < n && line[i] == '\\') {
                    ++slashes;
                    ++i;
                }
                if (i < n && line[i] == '"') {
                    // 2n backslashes and a quote: n backslashes, the quote toggles;
                    // 2n+1: n backslashes and a literal quote.
                    arg.append(slashes / 2, '\\');
                    // After an even count i stays on the quote, and the next pass handles it as a
                    // plain one.
                    if (slashes % 2 == 1) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(slashes, '\\');
                }
            } else if (line[i] == '"') {
                if (quoted && i + 1 < n && line[i + 1] == '"') {
                    arg += '"';  // "" inside quotes is one quote
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += line[i++];
            }
        }
        // Reached for "" as well, which yields an empty argument rather than none.
        args.push_back(std::move(arg));
    }
    return args;
}

std::string quote_argument(std::string_view argument) {
    // Backslashes alone need no quoting, since splitting takes them literally unless a quote
    // follows. An empty argument does, or it would vanish between the blanks.
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string_view::npos)
        return std::string(argument);
    std::string quoted = "\"";
    size_t slashes = 0;
    for (const char c : argument) {
        // Backslashes are copied as they come and counted in case a quote follows: one backslash
        // and a quote become three backslashes and a quote.
        if (c == '\\') {
            ++slashes;
        } else {
            // Backslashes before a quote are doubled, and the quote escaped.
            if (c == '"')
                quoted.append(slashes + 1, '\\');
            slashes = 0;
        }
        quoted += c;
    }
    // Without the doubling, an argument ending in a backslash would turn the closing quote into a
    // literal one.
    quoted.append(slashes, '\\');  // before the closing quote
    quoted += '"';
    return quoted;
}

namespace {

class PosixProgramStarter final : public ProgramStarter {
public:
    ProgramRun run_and_wait(const std::string& program, std::vector<std::string> args) override {
        ProgramRun run;
        std::string path = program;
        if (path.find('/') == std::string::npos)
            path = "./" + path;  // never a PATH search

        if (args.empty())
            args.push_back(program);
        // The pointers lead into the strings of args, which must stay unchanged until the program
        // has been started.
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);

        pid_t pid = 0;
        const int rc = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
        // posix_spawn returns the error number itself, so errno is not consulted.
        if (rc != 0) {
            run.error_number = rc;
            return run;
        }
        run.started = true;
        int status = 0;
        // A signal handled by this process can interrupt the wait while the child still runs, so
        // EINTR means wait again.
        while (waitpid(pid, &status, 0) < 0) {
            if (errno != EINTR)
                return run;
        }
        if (WIFEXITED(status))
            run.exit_code = WEXITSTATUS(status);
        // A program killed by signal 9 is reported as 137.
        if (WIFSIGNALED(status))
            run.exit_code = 128 + WTERMSIG(status);
        return run;
    }
};

}  // namespace

ProgramStarter& posix_program_starter() {
    static PosixProgramStarter starter;
    return starter;
}

}  // namespace platform

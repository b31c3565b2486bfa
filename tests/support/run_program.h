// Runs a built program of the suite as its own process, with a given current
// directory, and collects its exit code and console output.
#ifndef VORELIN_TESTS_SUPPORT_RUN_PROGRAM_H
#define VORELIN_TESTS_SUPPORT_RUN_PROGRAM_H

#include <fcntl.h>
#include <grp.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// Starts a program with posix_spawn, waits for it to end and hands back how it ended and what it
// printed. run_program() sends both output streams to one file, reads it after the wait and
// deletes it; built_program() turns a bare name into the path to start.
extern char** environ;

namespace testsupport {

struct ProgramResult {
    int exit_code = -1;
    std::string console;     // standard output and standard error together
    std::string errors;      // standard error alone, when asked to keep it apart
    bool timed_out = false;  // killed for running longer than it was given
};

// No limit: the program runs until it ends.
inline constexpr std::chrono::seconds kNoLimit{0};

// Reads and removes a captured output file.
inline std::string take_output(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(path);
    return text;
}

inline std::string built_program(const std::string& name) {
    return std::string(VORELIN_BIN_DIR) + "/" + name;
}

// Waits for `pid`; with a limit, kills it once the limit has passed, so
// that a program that hangs fails its test instead of stopping the suite.
inline bool waited_in_time(pid_t pid, int& status, std::chrono::seconds limit) {
    if (limit == kNoLimit) {
        waitpid(pid, &status, 0);
        return true;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// With `errors_apart`, standard error goes to `errors` and `console` holds
// standard output alone, as cron with the output sent away sees them.
inline ProgramResult run_program(const std::string& program, const std::vector<std::string>& args,
                                 const std::filesystem::path& directory,
                                 std::chrono::seconds limit = kNoLimit, bool errors_apart = false) {
    const std::string output =
        (directory.parent_path() / (directory.filename().string() + ".console")).string();
    const std::string error_output =
        (directory.parent_path() / (directory.filename().string() + ".errors")).string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (errors_apart)
        posix_spawn_file_actions_addopen(&actions, 2, error_output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    else
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);

    std::vector<std::string> argv_text = {program};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_text)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw std::runtime_error("cannot start " + program);
    int status = 0;
    const bool in_time = waited_in_time(pid, status, limit);

    ProgramResult result;
    result.timed_out = !in_time;
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.console = take_output(output);
    if (errors_apart)
        result.errors = take_output(error_output);
    return result;
}

// Standard error kept apart from standard output.
inline ProgramResult run_program_errors_apart(const std::string& program,
                                              const std::vector<std::string>& args,
                                              const std::filesystem::path& directory) {
    return run_program(program, args, directory, kNoLimit, true);
}

// Runs `program` as a user that owns none of the test's files: the user
// "nobody" (65534) when the tests run as root, who may read and write
// anything, else the test's own user. Files and folders the test makes
// without write permission for others (and for their owner) then refuse
// the program, as another user's folder does. Standard error is kept apart.
inline ProgramResult run_program_without_privileges(const std::string& program,
                                                    const std::vector<std::string>& args,
                                                    const std::filesystem::path& directory) {
    if (::geteuid() != 0)
        return run_program_errors_apart(program, args, directory);
    const std::string output = directory.string() + ".console";
    const std::string error_output = directory.string() + ".errors";
    std::vector<std::string> argv_text = {program};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_text)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("cannot start " + program);
    if (pid == 0) {
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(error_output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
            ::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0 ||
            ::chdir(directory.c_str()) != 0)
            ::_exit(126);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ProgramResult result;
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.console = take_output(output);
    result.errors = take_output(error_output);
    return result;
}

}  // namespace testsupport

#endif

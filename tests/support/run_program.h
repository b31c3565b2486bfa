// Runs a built program of the suite as its own process, with a given current
// directory, and collects its exit code and console output.
#ifndef VORELIN_TESTS_SUPPORT_RUN_PROGRAM_H
#define VORELIN_TESTS_SUPPORT_RUN_PROGRAM_H

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testsupport {

struct ProgramResult {
    int exit_code = -1;
    std::string console;     // standard output and standard error together
    bool timed_out = false;  // killed for running longer than it was given
};

// No limit: the program runs until it ends.
inline constexpr std::chrono::seconds kNoLimit{0};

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

inline ProgramResult run_program(const std::string& program, const std::vector<std::string>& args,
                                 const std::filesystem::path& directory,
                                 std::chrono::seconds limit = kNoLimit) {
    const std::string output =
        (directory.parent_path() / (directory.filename().string() + ".console")).string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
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
    std::ifstream in(output, std::ios::binary);
    result.console.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove(output);
    return result;
}

}  // namespace testsupport

#endif

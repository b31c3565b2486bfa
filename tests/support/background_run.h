// vorelinn started in the background, so that a test can act as the mailer
// while it waits, or kill it where it stands.
#ifndef VORELIN_TESTS_SUPPORT_BACKGROUND_RUN_H
#define VORELIN_TESTS_SUPPORT_BACKGROUND_RUN_H

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "tests/support/run_program.h"

namespace testsupport {

struct BackgroundRun {
    pid_t pid = 0;
    explicit BackgroundRun(const std::filesystem::path& directory) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        std::string program = built_program("vorelinn");
        std::string quiet = "/Q";
        char* argv[] = {program.data(), quiet.data(), nullptr};
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
    }
    bool running() { return waitpid(pid, &status, WNOHANG) == 0; }
    int wait() {
        if (!finished_) {
            waitpid(pid, &status, 0);
            finished_ = true;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // As a crash or kill -9 ends it: nothing of its own clean-up runs.
    void kill_now() {
        if (!finished_) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            finished_ = true;
        }
    }
    ~BackgroundRun() {
        if (!finished_ && running()) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    int status = 0;
    bool finished_ = false;
};

}  // namespace testsupport

#endif

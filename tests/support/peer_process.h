// A program of another suite (or of ours) started as a process of its own,
// in a directory of its own, under `timeout`, so that it ends even when the
// test does not get to stop it. The destructor stops it if it still runs.
#ifndef VORELIN_TESTS_SUPPORT_PEER_PROCESS_H
#define VORELIN_TESTS_SUPPORT_PEER_PROCESS_H

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// The installed program of that name, looked for where Debian puts them.
inline std::optional<std::string> find_peer(const std::string& name) {
    for (const char* dir : {"/usr/bin", "/usr/sbin", "/usr/local/bin", "/usr/local/sbin"}) {
        const std::string path = std::string(dir) + "/" + name;
        if (::access(path.c_str(), X_OK) == 0)
            return path;
    }
    return std::nullopt;
}

class PeerProcess {
public:
    // `command` is the program's path and its arguments; its standard
    // output and error go to `output` when one is named.
    PeerProcess(const std::vector<std::string>& command, const std::filesystem::path& dir,
                int seconds, const std::string& output = "") {
        std::vector<std::string> args = {"/usr/bin/timeout", std::to_string(seconds)};
        args.insert(args.end(), command.begin(), command.end());
        pid_ = ::fork();
        if (pid_ == 0) {
            if (::chdir(dir.c_str()) != 0)
                ::_exit(127);
            if (!output.empty() && (!std::freopen(output.c_str(), "w", stdout) ||
                                    ::dup2(STDOUT_FILENO, STDERR_FILENO) < 0))
                ::_exit(127);
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~PeerProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    bool started() const { return pid_ > 0; }

    // Waits for the program to end by itself; its exit code, or 128 and
    // the signal that ended it.
    int wait() {
        if (pid_ > 0) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
            ended(status);
        }
        return code_;
    }

    // The exit code once the program has ended; nothing while it runs.
    std::optional<int> poll() {
        if (pid_ > 0) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) != pid_)
                return std::nullopt;
            ended(status);
        }
        return code_;
    }

private:
    void ended(int status) {
        pid_ = -1;
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    pid_t pid_ = -1;
    int code_ = -1;
};

}  // namespace testsupport

#endif

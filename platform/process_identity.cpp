#include "platform/process_identity.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {

long current_process_id() {
    return static_cast<long>(getpid());
}

std::string host_name() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return std::string();
    return name;
}

bool process_exists(long process_id) {
    // kill() takes zero and negative ids for process groups, and an id too wide for pid_t would be
    // cut to a different one.
    if (process_id <= 0 || static_cast<long>(static_cast<pid_t>(process_id)) != process_id)
        return false;
    // Signal 0 delivers nothing and only checks; EPERM still means the process is there.
    return kill(static_cast<pid_t>(process_id), 0) == 0 || errno != ESRCH;
}

namespace {

std::optional<std::string> read_proc_file(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The "btime" line of /proc/stat: when the system booted.
std::optional<std::time_t> boot_time() {
    const std::optional<std::string> stat = read_proc_file("/proc/stat");
    if (!stat)
        return std::nullopt;
    const size_t at = stat->find("\nbtime ");
    if (at == std::string::npos)
        return std::nullopt;
    return static_cast<std::time_t>(std::strtoll(stat->c_str() + at + 7, nullptr, 10));
}

}  // namespace

std::optional<std::time_t> process_start_time(long process_id) {
    if (process_id <= 0)
        return std::nullopt;
    const std::optional<std::string> stat =
        read_proc_file("/proc/" + std::to_string(process_id) + "/stat");
    const std::optional<std::time_t> booted = boot_time();
    const long ticks_per_second = sysconf(_SC_CLK_TCK);
    if (!stat || !booted || ticks_per_second <= 0)
        return std::nullopt;
    // "pid (name) state ...": the name may hold blanks and parentheses, so
    // the fields are counted from its last ')'. The start time, in clock
    // ticks since boot, is the 22nd field, the 20th after the name.
    const size_t name_end = stat->rfind(')');
    if (name_end == std::string::npos)
        return std::nullopt;
    std::istringstream fields(stat->substr(name_end + 1));
    std::string field;
    for (int i = 0; i < 20 && fields >> field; ++i) {
    }
    if (!fields || field.empty())
        return std::nullopt;
    const long long ticks = std::strtoll(field.c_str(), nullptr, 10);
    return *booted + static_cast<std::time_t>(ticks / ticks_per_second);
}

}  // namespace platform

/*
 * Waits until a system has no busy flag, then raises its .bsy flag and hands it over as a
 * BusySystemHold, whose release() removes the file. Each round lists the flags and, if there are
 * none, tries to take the system; a lost race leads to another round. Systems that outlasted the
 * limit are remembered in the tracker, so later calls do not wait for them again.
 */
#include "tracker/delivery/busy_wait.h"

#include <vector>

#include "platform/directory_search.h"
#include "platform/file_status.h"
#include "platform/path.h"
#include "tracker/delivery/busy_flags.h"
#include "tracker/delivery/outbound.h"

namespace {

constexpr std::time_t kBusyWaitLimitSeconds = kBusyWaitLimitMinutes * 60;

// The flags of the system that exist now, with their directory.
std::vector<std::string> flags_present(platform::FileSystem& fs, const std::string& base) {
    const std::string directory = platform::split_path(base).directory;
    std::vector<std::string> flags;
    // The search gives bare names, so the directory is put back in front.
    for (const std::string& name : platform::find_files(fs, base + kAnyBusyFlagExtension))
        flags.push_back(directory + name);
    return flags;
}

// After lost_race the caller tries again; after impossible it logs and gives up.
enum class Take { taken, lost_race, impossible };

// One attempt: create the .bsy flag exclusively, and keep it only when the
// mailer did not raise its .csy flag meanwhile.
Take take_flag(platform::FileSystem& fs, const std::string& base) {
    const std::string flag = base + kBusyFlagExtension;
    auto file = fs.open(flag, platform::OpenMode::create_exclusive);
    // The exclusive create also fails when another program's flag came first; a flag found now
    // means just that.
    if (!file)
        return fs.stat(flag) ? Take::lost_race : Take::impossible;
    file->close();
    if (fs.stat(base + kSecondBusyFlagExtension)) {
        // Without this the next round would find our own flag and wait for it until the limit.
        fs.remove(flag);
        return Take::lost_race;
    }
    return Take::taken;
}

}  // namespace

BusySystemHold::BusySystemHold(BusySystemHold&& other) noexcept
    : tracker_(other.tracker_), flag_path_(std::move(other.flag_path_)) {
    // A null tracker marks an empty hold, so only one object removes the flag.
    other.tracker_ = nullptr;
}

BusySystemHold& BusySystemHold::operator=(BusySystemHold&& other) noexcept {
    if (this != &other) {
        // The flag held so far goes first, or its path would be overwritten and the file left
        // behind. Moving onto itself must not get here, as it would drop a flag still in use.
        release();
        tracker_ = other.tracker_;
        flag_path_ = std::move(other.flag_path_);
        other.tracker_ = nullptr;
    }
    return *this;
}

void BusySystemHold::release() {
    if (tracker_ == nullptr)
        return;
    tracker_->env.fs.remove(flag_path_);
    tracker_ = nullptr;
}

bool wait_and_hold_busy_system(Tracker& t, const NetAddress& address,
                               const std::string& domain_text, BusySystemHold& hold) {
    const std::optional<std::string> base = outbound_base(t, address, domain_text);
    if (!base)
        return false;
    platform::FileSystem& fs = t.env.fs;
    const std::time_t start = t.env.clock.now();
    for (;;) {
        const std::vector<std::string> flags = flags_present(fs, *base);
        if (flags.empty()) {
            const Take take = take_flag(fs, *base);
            if (take == Take::taken) {
                // The system was free after all, so its next busy flag gets the full wait again.
                t.stale_busy_systems.erase(*base);
                hold = BusySystemHold(&t, *base + kBusyFlagExtension);
                return true;
            }
            if (take == Take::impossible) {
                const std::string flag = *base + kBusyFlagExtension;
                t.log.write('!', "Can't create " + flag + ": " +
                                     platform::file_failure(fs, "create", flag).reason());
                return false;
            }
        } else if (t.stale_busy_systems.count(*base) != 0 ||
                   t.env.clock.now() - start >= kBusyWaitLimitSeconds) {
            // Reached at once for a system already in the set, otherwise when the limit is reached
            // exactly or passed.
            t.stale_busy_systems.insert(*base);
            t.log.write('!', "Busy flag " + flags.front() + " still there after " +
                                 std::to_string(kBusyWaitLimitMinutes) +
                                 " minutes, gave up waiting");
            return false;
        }
        // Pauses after a lost race as well as while a flag stands, so the loop does not spin.
        t.env.clock.sleep_one_millisecond();
    }
}

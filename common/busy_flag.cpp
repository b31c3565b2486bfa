#include "common/busy_flag.h"

#include <cerrno>
#include <optional>

#include "common/shown_text.h"
#include "platform/file_status.h"
#include "platform/process_identity.h"
#include "platform/regular_file.h"

namespace {

using platform::File;
using platform::FileSystem;
using platform::OpenMode;

// A flag removed or replaced between two steps is looked at again from the
// start; more rounds than this mean something keeps changing the name.
constexpr int kAttempts = 100;

// True while `file` is the file that the flag's name stands for: a lock on a
// file whose name was removed or taken meanwhile holds nothing.
bool still_named(FileSystem& fs, File& file) {
    const std::optional<platform::FileInfo> held = file.status();
    const std::optional<platform::FileInfo> named = fs.link_status(kBusyFlagFile);
    return held && named && held->device == named->device && held->inode == named->inode;
}

std::string read_all(File& file) {
    std::string text;
    char buffer[256];
    // A flag is a line; more is not shown.
    const platform::Result<size_t> n = file.read_at(0, buffer, sizeof buffer);
    if (n)
        text.assign(buffer, *n);
    return text;
}

// " (process 12345 on myhost)" for a flag in the form runs write; empty
// for any other.
std::string left_by(const std::string& text) {
    size_t end = 0;
    while (end < text.size() && end < 12 && text[end] >= '0' && text[end] <= '9')
        ++end;
    if (end == 0 || end >= text.size() || text[end] != ' ')
        return "";
    std::string host = text.substr(end + 1);
    while (!host.empty() && (host.back() == '\n' || host.back() == '\r'))
        host.pop_back();
    if (host.empty())
        return "";
    return " (process " + text.substr(0, end) + " on " + shown_escaped(host) + ")";
}

BusyFlag failed(BusyFlagResult result, std::string problem) {
    BusyFlag flag;
    flag.result = result;
    flag.problem = std::move(problem);
    return flag;
}

// What stands at the name when it cannot be opened as a regular file; a
// failure of another kind otherwise.
BusyFlag unusable(FileSystem& fs, const platform::FileStatus& status) {
    if (const std::optional<std::string> what = platform::why_not_regular(fs, kBusyFlagFile))
        return failed(BusyFlagResult::not_a_file,
                      std::string(kBusyFlagFile) + " is " + *what +
                          ", not a busy flag; remove it so that runs can start");
    return failed(BusyFlagResult::not_created, status.message());
}

}  // namespace

std::string own_busy_flag_text() {
    return std::to_string(platform::current_process_id()) + " " + platform::host_name() + "\n";
}

BusyFlag take_busy_flag(FileSystem& fs, platform::Console& console) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // An exclusive creation neither follows a link nor opens a FIFO.
        auto created = fs.open(kBusyFlagFile, OpenMode::create_exclusive);
        if (created) {
            // A flag whose id could not be written still holds the run.
            const std::string text = own_busy_flag_text();
            created->write(text.data(), text.size());
            if (const platform::Status locked = created->lock_exclusively(); !locked) {
                // Taken over in the moment before the lock, by a run that
                // found it unlocked: that run holds it now.
                if (locked.error() == EWOULDBLOCK)
                    return failed(BusyFlagResult::busy, "");
                const platform::FileStatus status =
                    platform::file_failure(locked, "lock", kBusyFlagFile);
                fs.remove(kBusyFlagFile);
                return failed(BusyFlagResult::not_created, status.message());
            }
            if (!still_named(fs, *created))
                continue;
            BusyFlag flag;
            flag.result = BusyFlagResult::taken;
            flag.held = std::move(created);
            return flag;
        }
        if (created.status().error() != EEXIST) {
            const platform::FileStatus status =
                platform::file_failure(created.status(), "create", kBusyFlagFile);
            if (!fs.link_status(kBusyFlagFile))
                return failed(BusyFlagResult::not_created, status.message());
            return unusable(fs, status);
        }
        auto found = fs.open(kBusyFlagFile, OpenMode::read_regular);
        if (!found) {
            if (found.status().error() == ENOENT)
                continue;  // removed meanwhile
            return unusable(fs, platform::file_failure(found.status(), "open", kBusyFlagFile));
        }
        if (const platform::Status locked = found->lock_exclusively(); !locked) {
            if (locked.error() == EWOULDBLOCK)
                return failed(BusyFlagResult::busy, "");
            return failed(BusyFlagResult::not_created,
                          platform::file_failure(locked, "lock", kBusyFlagFile).message());
        }
        if (!still_named(fs, *found))
            continue;
        // Nobody holds it, and while this lock stands nobody can start to:
        // it goes, and a flag of this run's own takes its place.
        console.write("Removing stale " + std::string(kBusyFlagFile) + ": no run holds it" +
                      left_by(read_all(*found)) + "\n");
        if (const platform::Status removed = fs.remove(kBusyFlagFile); !removed)
            return failed(BusyFlagResult::not_created,
                          platform::file_failure(removed, "remove", kBusyFlagFile).message());
    }
    return failed(BusyFlagResult::busy, "");
}

void release_busy_flag(FileSystem& fs) {
    fs.remove(kBusyFlagFile);
}

#include "common/busy_flag.h"

#include <optional>

#include "platform/process_identity.h"

namespace {

enum class Creation { created, exists, failed };

Creation create_flag(platform::FileSystem& fs) {
    auto flag = fs.open(kBusyFlagFile, platform::OpenMode::create_exclusive);
    if (!flag)
        return fs.stat(kBusyFlagFile) ? Creation::exists : Creation::failed;
    // A flag whose id could not be written is an empty one: respected by
    // every other run, as before ids were written.
    const std::string text = own_busy_flag_text();
    flag->write(text.data(), text.size());
    flag->close();
    return Creation::created;
}

std::optional<long> leading_process_id(const std::string& text, size_t& end) {
    long id = 0;
    end = 0;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end < 12)
        id = id * 10 + (text[end++] - '0');
    if (end == 0)
        return std::nullopt;
    return id;
}

// Moves the stale flag aside before removing it, so that a flag another
// run has meanwhile taken in its place is never the one removed: what was
// moved is looked at again, and put back unless it is the stale one.
bool remove_stale_flag(platform::FileSystem& fs, const std::string& stale_text) {
    const std::string aside =
        std::string(kBusyFlagFile) + "." + std::to_string(platform::current_process_id());
    if (!fs.rename(kBusyFlagFile, aside))
        return false;
    const std::optional<std::string> moved = platform::read_whole_file(fs, aside);
    if (moved && *moved == stale_text)
        return fs.remove(aside);
    fs.link(aside, kBusyFlagFile);
    fs.remove(aside);
    return false;
}

}  // namespace

std::string own_busy_flag_text() {
    return std::to_string(platform::current_process_id()) + " " + platform::host_name() + "\n";
}

bool busy_flag_is_stale(const std::string& text) {
    size_t end = 0;
    const std::optional<long> id = leading_process_id(text, end);
    if (!id || end >= text.size() || text[end] != ' ')
        return false;
    std::string host = text.substr(end + 1);
    while (!host.empty() && (host.back() == '\n' || host.back() == '\r'))
        host.pop_back();
    return !host.empty() && host == platform::host_name() && !platform::process_exists(*id);
}

BusyFlagResult take_busy_flag(platform::FileSystem& fs, platform::Console& console) {
    switch (create_flag(fs)) {
        case Creation::created:
            return BusyFlagResult::taken;
        case Creation::failed:
            return BusyFlagResult::not_created;
        case Creation::exists:
            break;
    }
    const std::optional<std::string> text = platform::read_whole_file(fs, kBusyFlagFile);
    if (!text || !busy_flag_is_stale(*text))
        return BusyFlagResult::busy;
    size_t end = 0;
    console.write("Removing stale " + std::string(kBusyFlagFile) + ": process " +
                  std::to_string(*leading_process_id(*text, end)) + " no longer runs\n");
    if (!remove_stale_flag(fs, *text))
        return BusyFlagResult::busy;
    return create_flag(fs) == Creation::created ? BusyFlagResult::taken : BusyFlagResult::busy;
}

void release_busy_flag(platform::FileSystem& fs) {
    fs.remove(kBusyFlagFile);
}

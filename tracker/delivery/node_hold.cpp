#include "tracker/delivery/node_hold.h"

#include <vector>

#include "common/busy_flag.h"
#include "platform/directory_search.h"
#include "platform/file_status.h"
#include "platform/path.h"
#include "tracker/delivery/busy_flags.h"
#include "tracker/delivery/whole_file.h"

namespace {

// The flags of the node that exist now, with their directory.
std::vector<std::string> flags_present(platform::FileSystem& fs, const std::string& base) {
    const std::string directory = platform::split_path(base).directory;
    std::vector<std::string> flags;
    for (const std::string& name : platform::find_files(fs, base + outbound::kAnyBusyExtension))
        flags.push_back(directory + name);
    return flags;
}

enum class Take { taken, busy, not_created };

// One attempt: publish the .bsy flag with our stamp under its name, in one
// step that fails when the name exists, and keep it only when the mailer
// did not raise its .csy flag meanwhile. The flag never stands without its
// stamp: an empty one, left by a run killed between creating and writing
// it, could never be told from the mailer's.
Take take_flag(const NodeHolder& h, const std::string& base, platform::FileStatus& failure) {
    platform::FileSystem& fs = h.publishing.fs;
    const std::string flag = base + outbound::kBusyExtension;
    failure = publish_whole_file(h.publishing, flag, own_busy_flag_text());
    if (!failure.ok())
        return fs.stat(flag) ? Take::busy : Take::not_created;
    if (fs.stat(base + outbound::kSecondBusyExtension)) {
        fs.remove(flag);
        return Take::busy;
    }
    return Take::taken;
}

// The flag a script of this run set is ours to write under while it stands
// and the mailer has not raised its own.
bool under_script_flag(const NodeHolder& h, const std::string& base) {
    if (h.flags.set_by_script.count(base) == 0)
        return false;
    platform::FileSystem& fs = h.publishing.fs;
    if (fs.stat(base + outbound::kBusyExtension) && !fs.stat(base + outbound::kSecondBusyExtension))
        return true;
    if (!fs.stat(base + outbound::kBusyExtension))
        h.flags.set_by_script.erase(base);
    return false;
}

void say_kept(const NodeHolder& h, const std::string& address_text,
              const std::vector<std::string>& flags) {
    h.publishing.log.write('^', "System " + address_text + " is busy" +
                                    (flags.empty() ? "" : " (" + flags.front() + ")") +
                                    ", message kept for the next run");
}

// Waits until no flag of the node stands. False, after logging, when the
// wait was given up.
bool wait_until_free(const NodeHolder& h, DeliveryMemory& memory, const std::string& base,
                     std::time_t start, std::vector<std::string> flags) {
    const unsigned minutes = h.busy_wait_minutes;
    const std::time_t limit = static_cast<std::time_t>(minutes) * 60;
    while (!flags.empty()) {
        if (memory.stale_busy_systems.count(base) != 0 || h.clock.now() - start >= limit) {
            memory.stale_busy_systems.insert(base);
            h.publishing.log.write('!', "Busy flag " + flags.front() + " still there after " +
                                            std::to_string(minutes) + " minutes, gave up waiting");
            return false;
        }
        h.clock.sleep_one_millisecond();
        flags = flags_present(h.publishing.fs, base);
    }
    return true;
}

}  // namespace

NodeHold hold_node_for_batch(const NodeHolder& h, DeliveryMemory& memory,
                             const OutboundPlace& place, const std::string& address_text,
                             bool wait_when_busy) {
    const std::string& base = place.base;
    const uint64_t batch = h.publishing.batch.number;
    if (const auto held = h.flags.held.find(base); held != h.flags.held.end()) {
        held->second.batch = batch;
        return NodeHold::held;
    }
    make_outbound_directories(h.publishing.fs, place);
    if (under_script_flag(h, base))
        return NodeHold::held;
    const std::time_t start = h.clock.now();
    for (;;) {
        const std::string flag = base + outbound::kBusyExtension;
        platform::FileStatus failure;
        switch (take_flag(h, base, failure)) {
            case Take::taken:
                h.flags.held[base] = HeldNodeFlag{flag, batch};
                memory.stale_busy_systems.erase(base);
                return NodeHold::held;
            case Take::not_created:
                h.publishing.log.write('!', "Can't create " + flag + ": " + failure.reason());
                return NodeHold::failed;
            case Take::busy:
                break;
        }
        const std::vector<std::string> flags = flags_present(h.publishing.fs, base);
        if (!wait_when_busy) {
            say_kept(h, address_text, flags);
            return NodeHold::busy;
        }
        if (!wait_until_free(h, memory, base, start, flags))
            return NodeHold::failed;
    }
}

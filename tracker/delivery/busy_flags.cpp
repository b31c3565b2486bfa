#include "tracker/delivery/busy_flags.h"

#include "common/file_exists.h"
#include "tracker/delivery/outbound.h"

bool busy_test(Tracker& t, const NetAddress& address, const std::string& domain_text) {
    const std::optional<std::string> base = outbound_base(t, address, domain_text);
    if (!base)
        return false;
    // The flag this run holds while its batch reaches the disk is no sign of
    // another program: a script that packs only for free systems still packs
    // the second message for one.
    if (t.node_flags.held.count(*base) != 0)
        return file_exists(t.env.fs, *base + outbound::kSecondBusyExtension);
    return file_exists(t.env.fs, *base + outbound::kAnyBusyExtension);
}

void busy_set(Tracker& t, const NetAddress& address, const std::string& domain_text) {
    const std::optional<std::string> base = outbound_base(t, address, domain_text);
    if (!base)
        return;
    // From now on the script's flag, which it removes: not the batch's.
    t.node_flags.held.erase(*base);
    t.node_flags.set_by_script.insert(*base);
    if (auto flag = t.env.fs.open(*base + outbound::kBusyExtension,
                                  platform::OpenMode::create_truncate_regular))
        flag->close();
}

void busy_clear(Tracker& t, const NetAddress& address, const std::string& domain_text) {
    const std::optional<std::string> base = outbound_base(t, address, domain_text);
    if (!base) {
        // Each of the two flags asks for the base name, so the want of a
        // domain is told for each.
        t.log.write('!', "No default domain");
        return;
    }
    t.node_flags.held.erase(*base);
    t.node_flags.set_by_script.erase(*base);
    t.env.fs.remove(*base + outbound::kBusyExtension);
    t.env.fs.remove(*base + outbound::kSecondBusyExtension);
}

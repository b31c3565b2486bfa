#include "tracker/delivery/busy_flags.h"

#include "common/file_exists.h"
#include "tracker/delivery/outbound.h"

bool busy_test(Tracker& t, const NetAddress& address, const std::string& domain_text) {
    const std::optional<std::string> base = outbound_base(t, address, domain_text);
    return base && file_exists(t.env.fs, *base + kAnyBusyFlagExtension);
}

void busy_set(Tracker& t, const NetAddress& address, const std::string& domain_text) {
    const std::optional<std::string> base = outbound_base(t, address, domain_text);
    if (!base)
        return;
    if (auto flag =
            t.env.fs.open(*base + kBusyFlagExtension, platform::OpenMode::create_truncate_regular))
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
    t.env.fs.remove(*base + kBusyFlagExtension);
    t.env.fs.remove(*base + kSecondBusyFlagExtension);
}

#include "tracker/delivery/busy_flags.h"

#include "common/file_exists.h"

bool busy_test(const OutboundTree& tree, const NodeFlags& flags, const NetAddress& address,
               const std::string& domain_text) {
    const std::optional<std::string> base = outbound_base(tree, address, domain_text);
    if (!base)
        return false;
    // The flag this run holds while its batch reaches the disk is no sign of
    // another program: a script that packs only for free systems still packs
    // the second message for one.
    if (flags.held.count(*base) != 0)
        return file_exists(tree.fs, *base + outbound::kSecondBusyExtension);
    return file_exists(tree.fs, *base + outbound::kAnyBusyExtension);
}

void busy_set(const OutboundTree& tree, NodeFlags& flags, const NetAddress& address,
              const std::string& domain_text) {
    const std::optional<std::string> base = outbound_base(tree, address, domain_text);
    if (!base)
        return;
    // From now on the script's flag, which it removes: not the batch's.
    flags.held.erase(*base);
    flags.set_by_script.insert(*base);
    if (auto flag = tree.fs.open(*base + outbound::kBusyExtension,
                                 platform::OpenMode::create_truncate_regular))
        flag->close();
}

void busy_clear(const OutboundTree& tree, NodeFlags& flags, const NetAddress& address,
                const std::string& domain_text) {
    const std::optional<std::string> base = outbound_base(tree, address, domain_text);
    if (!base) {
        // Each of the two flags asks for the base name, so the want of a
        // domain is told for each.
        tree.log.write('!', "No default domain");
        return;
    }
    flags.held.erase(*base);
    flags.set_by_script.erase(*base);
    tree.fs.remove(*base + outbound::kBusyExtension);
    tree.fs.remove(*base + outbound::kSecondBusyExtension);
}

#include "indextools/addtool/zembral.h"

#include <cstdio>

#include "common/address.h"
#include "common/version.h"
#include "formats/node_index_file.h"

const char kZembralBanner[] = "Vorelin %s Node Add Tool (c) The Vorelin developers\n";

namespace {

constexpr int kNotAnAddress = 3;

void print_banner(platform::Console& console) {
    char line[120];
    std::snprintf(line, sizeof line, kZembralBanner, kVersionText);
    console.write(line);
}

void print_added(platform::Console& console, const NetAddress& address) {
    char line[48];
    std::snprintf(line, sizeof line, "Adding %u:%u/%u\n", address.zone, address.net, address.node);
    console.write(line);
}

// Every argument is checked before any is added, so a mistyped command line
// adds nothing at all.
bool all_addresses(platform::Console& console, const std::vector<std::string>& args) {
    for (const auto& arg : args) {
        if (!has_address_number(arg)) {
            console.write("Not an address: " + arg + "\n");
            return false;
        }
    }
    return true;
}

// A record that did not reach the disk must not be reported as added.
int write_failed(platform::Console& console) {
    console.write("Can't write vorelin.ndx\n");
    return 1;
}

}  // namespace

int run_zembral(platform::Env env, const std::vector<std::string>& args) {
    print_banner(env.console);
    if (args.empty()) {
        env.console.write("Usage: ZEMBRAL <address> [<address> ...]\n");
        return 0;
    }
    if (!all_addresses(env.console, args))
        return kNotAnAddress;
    auto index = env.fs.open(kNodeIndexFile, platform::OpenMode::append);
    if (!index) {
        env.console.write("Can't open vorelin.ndx\n");
        return 1;
    }
    for (const auto& arg : args) {
        const NetAddress address = parse_address(arg);
        const std::string record = encode_index_record(address);
        if (!index->write(record.data(), record.size()))
            return write_failed(env.console);
        print_added(env.console, address);
    }
    if (!index->close())
        return write_failed(env.console);
    return 0;
}

#include "indextools/addtool/zembral.h"

#include <cstdio>

#include "common/address.h"
#include "common/exit_codes.h"
#include "common/fatal_exit.h"
#include "common/version.h"
#include "formats/node_index_file.h"

const char kZembralBanner[] = "Vorelin %s Node Add Tool (c) The Vorelin developers\n";

const char kZembralUsage[] = "Usage: ZEMBRAL <address> [<address> ...]\n";

const char kZembralHelp[] =
    "\n"
    "Appends one record per address (zone:net/node[.point][@domain]) to the\n"
    "node index vorelin.ndx in the current folder, creating it if need be, so\n"
    "that points and unlisted links count as listed until KOBLEX runs again.\n"
    "Every argument is checked before any is added.\n"
    "\n"
    "  -h, --help   print this text\n"
    "\n"
    "Exit codes: 0 added, or the usage or this text shown; 1 vorelin.ndx could\n"
    "not be opened or written; 3 an argument is not an address.\n";

namespace {

// Compared as written, letter case included. Not through GetToken: of the
// library, this program binds substr only.
bool asks_for_help(const std::vector<std::string>& args) {
    for (const auto& arg : args) {
        if (arg == "-h" || arg == "--help")
            return true;
    }
    return false;
}

// The console shows why the run ended; standard error too, unless the
// console is where standard error goes.
int ended(platform::Console& console, int code, const std::string& text) {
    console.write(text + "\n");
    report_exit(console, "ZEMBRAL", ProgramExit{code, {text, true}});
    return code;
}

void print_banner(platform::Console& console) {
    char line[120];
    std::snprintf(line, sizeof line, kZembralBanner, kVersionText);
    console.write(line);
}

void print_added(platform::Console& console, const NetAddress& address) {
    // Three numbers of ten digits need 41 bytes with the text around them and the closing zero, so
    // the line fits.
    char line[48];
    std::snprintf(line, sizeof line, "Adding %u:%u/%u\n", address.zone, address.net, address.node);
    console.write(line);
}

// Every argument is checked before any is added, so a mistyped command line
// adds nothing at all.
bool all_addresses(platform::Console& console, const std::vector<std::string>& args) {
    for (const auto& arg : args) {
        if (!has_address_number(arg)) {
            ended(console, kAddToolBadAddress, "Not an address: " + arg);
            return false;
        }
    }
    return true;
}

// A record that did not reach the disk must not be reported as added.
int write_failed(platform::Console& console) {
    return ended(console, kAddToolIndexFailed, "Can't write vorelin.ndx");
}

}  // namespace

int run_zembral(platform::Env env, const std::vector<std::string>& args) {
    print_banner(env.console);
    if (args.empty()) {
        env.console.write(kZembralUsage);
        return kAddToolDone;
    }
    if (asks_for_help(args)) {
        env.console.write(std::string(kZembralUsage) + kZembralHelp);
        return kAddToolDone;
    }
    if (!all_addresses(env.console, args))
        return kAddToolBadAddress;
    auto index = env.fs.open(kNodeIndexFile, platform::OpenMode::append_regular);
    if (!index)
        return ended(env.console, kAddToolIndexFailed, "Can't open vorelin.ndx");
    for (const auto& arg : args) {
        const NetAddress address = parse_address(arg);
        const std::string record = encode_index_record(address);
        if (!index->write(record.data(), record.size()))
            return write_failed(env.console);
        print_added(env.console, address);
    }
    if (!index->close())
        return write_failed(env.console);
    return kAddToolDone;
}

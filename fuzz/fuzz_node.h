// What every fuzz target runs in: the example node laid out in a file
// system held in memory, with a clock, a console and a program starter that
// never reach outside the process. Each input gets a fresh copy of the node.
#ifndef VORELIN_FUZZ_FUZZ_NODE_H
#define VORELIN_FUZZ_FUZZ_NODE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/env.h"
#include "testing/fixed_clock.h"
#include "testing/memory_file_system.h"
#include "testing/string_console.h"

namespace fuzzing {

using testkit::MemoryFileSystem;

// One file of examples/node, built into the targets (fuzz_node_files.cpp is
// generated from the folder).
struct NodeFile {
    const char* path;
    std::string_view bytes;
};
const std::vector<NodeFile>& example_node_files();

// The script the message targets run: conditions of every kind, then the
// actions that write (copies, replies, files, a JAM posting, packets,
// attaches, requests, busy flags), then MOVE or DELETE.
inline constexpr char kEveryCommandScript[] = "scripts/every.scr";
// The template it uses: every macro, the body in all three forms.
inline constexpr char kEveryMacroTemplate[] = "templates/every.tpl";

// The clock stands at 5 March 2026, 08:07:03 UTC and moves on a second with
// every millisecond's sleep, so a wait on a busy flag that never goes ends
// after a few hundred polls.
class FuzzClock final : public platform::Clock {
public:
    std::time_t now() override { return now_; }
    platform::LocalTime local(std::time_t t) override { return utc_.local(t); }
    void sleep_one_millisecond() override { ++now_; }

private:
    std::time_t now_ = 1772698023;
    testkit::FixedClock utc_{0};
};

// EXEC never starts anything: the program is taken as missing.
class NoProgramStarter final : public platform::ProgramStarter {
public:
    platform::ProgramRun run_and_wait(const std::string&, std::vector<std::string>) override;
};

// The example node as vorelincfg and KOBLEX leave it (binary configuration
// and node index), plus the every-command script and template. The script
// list names the example's scripts unless `scripts` names others.
MemoryFileSystem example_node(const std::vector<std::string>& scripts = {});

// The binary configuration files in the order the configuration target
// takes them from its input.
extern const char* const kConfigurationFiles[5];
// The separator of the files in the configuration target's input.
inline constexpr std::string_view kFileSeparator = "#NEXT#";

// Splits `input` at each kFileSeparator.
std::vector<std::string_view> split_files(std::string_view input);

// One run's surroundings over its own copy of a node.
struct Surroundings {
    explicit Surroundings(const MemoryFileSystem& node) : fs(node) {}
    MemoryFileSystem fs;
    FuzzClock clock;
    NoProgramStarter starter;
    testkit::StringConsole console;
    platform::Env env() { return platform::Env{fs, clock, starter, console}; }
};

// The fuzzer's bytes as a string.
inline std::string input_text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzzing

#endif

/*
 * Gathers progress lines in memory and writes them in large pieces; any other text first sends on
 * what is gathered, so the console keeps the order of the calls.
 */
#include "indextools/compiler/progress_console.h"

#include <cstdio>

namespace {

// About a hundred progress lines per write: a person at a terminal still
// sees them go by.
constexpr size_t kGatherLimit = 4096;

}  // namespace

void ProgressConsole::show_record(const IndexRecord& record) {
    char line[80];
    const int n =
        std::snprintf(line, sizeof line, "\rAdding to Index : Zone:%-4.4d Net:%-4.4d Node:%-5.5d",
                      record.zone, record.net, record.node);
    // With four-digit zones and nets a line is 48 bytes, so the 86th reaches the limit.
    gathered_.append(line, static_cast<size_t>(n));
    after_progress_line_ = true;
    if (gathered_.size() >= kGatherLimit)
        flush();
}

void ProgressConsole::print(std::string_view text) {
    flush();
    console_.write(text);
    // Empty text does not move the cursor.
    if (!text.empty())
        after_progress_line_ = false;
}

void ProgressConsole::print_on_its_own_line(std::string_view text) {
    if (after_progress_line_)
        print("\n");
    print(text);
}

void ProgressConsole::flush() {
    if (gathered_.empty())
        return;
    console_.write(gathered_);
    gathered_.clear();
}

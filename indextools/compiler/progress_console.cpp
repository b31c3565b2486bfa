#include "indextools/compiler/progress_console.h"

#include <cstdio>

ProgressConsole::ProgressConsole(platform::Console& console)
    : console_(console), terminal_(console.is_terminal()) {}

void ProgressConsole::show_record(const IndexRecord& record) {
    if (terminal_) {
        write_progress(record);
        return;
    }
    last_ = record;
    held_back_ = true;
}

void ProgressConsole::print(std::string_view text) {
    if (held_back_) {
        held_back_ = false;
        write_progress(last_);
    }
    console_.write(text);
}

void ProgressConsole::write_progress(const IndexRecord& record) {
    char line[80];
    const int n =
        std::snprintf(line, sizeof line, "\rAdding to Index : Zone:%-4.4d Net:%-4.4d Node:%-5.5d",
                      record.zone, record.net, record.node);
    console_.write(std::string_view(line, static_cast<size_t>(n)));
}

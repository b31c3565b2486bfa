// The compiler's console: its texts, and the progress line that each index
// record overwrites. Every record's line is written, whatever the output is
// (a terminal, a pipe, a file); the lines are gathered and handed on in
// large pieces, so that a large nodelist spends little time printing them.
#ifndef VORELIN_INDEXTOOLS_COMPILER_PROGRESS_CONSOLE_H
#define VORELIN_INDEXTOOLS_COMPILER_PROGRESS_CONSOLE_H

#include <string>
#include <string_view>

#include "formats/node_index_file.h"
#include "platform/console.h"

class ProgressConsole {
public:
    explicit ProgressConsole(platform::Console& console) : console_(console) {}
    // Hands on what is still gathered, also when a fatal end unwinds.
    ~ProgressConsole() { flush(); }
    ProgressConsole(const ProgressConsole&) = delete;
    ProgressConsole& operator=(const ProgressConsole&) = delete;

    // The progress line of one record written to the index.
    void show_record(const IndexRecord& record);

    // Any other text, after the progress lines gathered before it.
    void print(std::string_view text);

    // A text that must not run on after a progress line: it starts a line
    // of its own.
    void print_on_its_own_line(std::string_view text);

private:
    void flush();

    platform::Console& console_;
    std::string gathered_;
    bool after_progress_line_ = false;  // the cursor stands at a record's line
};

#endif

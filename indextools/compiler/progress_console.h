// The compiler's console: its texts, and the progress line that each index
// record overwrites. A person at a terminal sees every record go by; when the
// output goes to a file or a pipe, only the progress line that would stay
// visible is written (the one just before the next other text), so a large
// nodelist does not spend its time printing lines nobody sees.
#ifndef VORELIN_INDEXTOOLS_COMPILER_PROGRESS_CONSOLE_H
#define VORELIN_INDEXTOOLS_COMPILER_PROGRESS_CONSOLE_H

#include <string_view>

#include "formats/node_index_file.h"
#include "platform/console.h"

class ProgressConsole {
public:
    explicit ProgressConsole(platform::Console& console);

    // The progress line of one record written to the index.
    void show_record(const IndexRecord& record);

    // Any other text; a progress line held back goes out first.
    void print(std::string_view text);

private:
    void write_progress(const IndexRecord& record);

    platform::Console& console_;
    bool terminal_;
    bool held_back_ = false;
    IndexRecord last_;
};

#endif

// The tracker's log: one line per event appended to the configured file
// (opened and closed for each line), filtered by the level mask, decorated
// by the pending prefix and suffix of the scripts, and echoed on the console
// unless the run is quiet.
#ifndef VORELIN_TRACKER_STATE_LOG_H
#define VORELIN_TRACKER_STATE_LOG_H

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/config_files.h"
#include "platform/env.h"

class Log {
public:
    // `config` gives the log file and mask; `message_path` is written into
    // every line and may change between lines.
    Log(platform::Env env, const ConfigRecord& config, const std::string& message_path)
        : env_(env), config_(config), message_path_(message_path) {}

    // Writes `text` at `level` ('!', '^', '-', '#', '+', '&', '%', '~', '@').
    // Ends the run with code 7 when the log file cannot be opened.
    void write(char level, std::string_view text);

    // Prints on the console, first ending a pending progress line.
    void print(std::string_view text);

    bool quiet = false;
    // The console cursor stands at the end of a "Scaning" line.
    bool progress_line = false;
    // Put around the text of the next line actually written, then emptied.
    std::string pending_prefix;
    std::string pending_suffix;

private:
    void end_progress_line();

    platform::Env env_;
    const ConfigRecord& config_;
    const std::string& message_path_;
};

#endif

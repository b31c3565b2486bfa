#include "tracker/state/log.h"

#include <cstdio>

#include "common/date_text.h"
#include "common/fatal_exit.h"
#include "formats/log_levels.h"

void Log::end_progress_line() {
    if (progress_line) {
        env_.console.write("\n");
        progress_line = false;
    }
}

void Log::print(std::string_view text) {
    end_progress_line();
    env_.console.write(text);
}

void Log::write(char level, std::string_view text) {
    if ((config_.log_mask & log_levels::level_bit(level)) == 0)
        return;

    auto file = env_.fs.open(config_.log_file, platform::OpenMode::append);
    if (!file) {
        print("Fatal : Can't Open/Create Log File " + config_.log_file + "\n");
        fatal_exit(env_.fs, 7);
    }

    const platform::LocalTime t = env_.clock.local_now();
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%c %2.2d %s %2.2d:%2.2d:%2.2d VRLN ", level, t.day,
                  month_abbreviation(t.month).c_str(), t.hour, t.minute, t.second);
    std::string decorated = pending_prefix;
    decorated += text;
    decorated += pending_suffix;

    std::string line = stamp;
    line += message_path_;
    line += ' ';
    line += decorated;
    line += "\r\n";
    file->write(line.data(), line.size());  // a failing log write is not fatal
    file->close();

    if (!quiet)
        print(std::string(log_levels::level_word(level)) + " : " + decorated + "\n");
    pending_prefix.clear();
    pending_suffix.clear();
}

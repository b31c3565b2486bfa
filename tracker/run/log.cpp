/*
 * Writes the run's log: a message whose level passes the configured mask is appended to the log
 * file and, unless quiet, echoed to the console under the level's word. Each written line opens
 * and closes the file by itself. Console text goes through print, which first ends a progress line
 * still standing there.
 */
#include "tracker/run/log.h"

#include <cstdio>

#include "tracker/run/date_text.h"
#include "tracker/run/fatal_exit.h"

namespace {

struct Level {
    char character;
    uint16_t bit;
    const char* word;
};

constexpr Level kLevels[] = {
    {'!', 0x0001, "Error"},   {'^', 0x0002, "Warning"}, {'-', 0x0004, "User"},
    {'#', 0x0008, "Netmail"}, {'+', 0x0010, "BSO"},     {'&', 0x0020, "Semaphore"},
    {'%', 0x0040, "File"},    {'~', 0x0080, "Debug"},   {'@', 0x0100, "External"},
};
// Characters missing from the table share one bit, so the mask can still switch them on or off.
constexpr Level kUnknownLevel = {'\0', 0x0200, "Unknown"};

const Level& find_level(char c) {
    for (const Level& level : kLevels) {
        if (level.character == c)
            return level;
    }
    return kUnknownLevel;
}

}  // namespace

uint16_t Log::level_bit(char level) {
    return find_level(level).bit;
}
const char* Log::level_word(char level) {
    return find_level(level).word;
}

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
    if ((config_.log_mask & level_bit(level)) == 0)
        return;

    auto file = env_.fs.open(config_.log_file, platform::OpenMode::append);
    if (!file) {
        print("Fatal : Can't Open/Create Log File " + config_.log_file + "\n");
        // fatal_exit throws, so nothing below runs without an open file.
        fatal_exit(env_.fs, 7);
    }

    const platform::LocalTime t = env_.clock.local_now();
    char stamp[64];
    // Level ! on day 5 at 8:07:03 starts the line with ! 05, the month, then 08:07:03 VRLN.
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
        print(std::string(level_word(level)) + " : " + decorated + "\n");
    // Prefix and suffix decorate one written line, not the ones after it.
    pending_prefix.clear();
    pending_suffix.clear();
}

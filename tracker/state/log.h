// The tracker's log: one line per event appended to the configured file,
// filtered by the level mask, decorated by the pending prefix and suffix of
// the scripts, and echoed on the console unless the run is quiet. The file
// stays open between lines; each line goes to the end of the file in one
// write, and a log that was rotated or removed meanwhile is opened anew, so
// other programs may read or rotate it between any two lines (during the
// run over the messages, its name is looked at once a second: lines of the
// second in which it was rotated may still go to the rotated file).
#ifndef VORELIN_TRACKER_STATE_LOG_H
#define VORELIN_TRACKER_STATE_LOG_H

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "formats/config_files.h"
#include "platform/env.h"

// A LOGSTART and LOGEND text put around one line.
struct LogDecoration {
    std::string prefix;
    std::string suffix;
};

class Log {
public:
    // `config` gives the log file and mask; `message_path` is written into
    // every line and may change between lines.
    Log(platform::Env env, const ConfigRecord& config, const std::string& message_path)
        : env_(env), config_(config), message_path_(message_path) {}

    // Opens the log once when any level is enabled, so that an unusable log
    // ends the run (code 7) before anything is done to the mail.
    void open_before_work();

    // Writes `text` at `level` ('!', '^', '-', '#', '+', '&', '%', '~', '@').
    // Until the log has been opened once, a log file that cannot be opened
    // ends the run with code 7. After that, a failing log write (a full
    // disk) does not stop the run, which matters more than its log: it is
    // reported once on standard error.
    void write(char level, std::string_view text);

    // For a line at `level` that is written later (when its batch is
    // done): takes the pending decoration, which then belongs to that line
    // and not to the next one written. Nothing is taken when lines at
    // `level` are not written at all.
    LogDecoration take_decoration(char level);

    // As write(), with `decoration` in place of the pending one, which is
    // left as it is.
    void write_decorated(char level, std::string_view text, const LogDecoration& decoration);

    // Prints on the console, first ending a pending progress line.
    void print(std::string_view text);

    // Until called, the log's name is looked at before every line. After
    // it, no more than once in each second of the lines' stamps, and again
    // at the first line after look_at_name_again(): for the run over the
    // messages, which logs at least a line for every message.
    void look_at_name_once_per_second() { name_looked_at_per_second_ = true; }
    void look_at_name_again() { looked_second_.reset(); }

    // While one lives, the lines written go to the log file together, in
    // one write, when the last one ends (the console still shows each at
    // once): for the many lines that a batch of messages logs in a row.
    class HeldLines {
    public:
        explicit HeldLines(Log& log);
        ~HeldLines();
        HeldLines(const HeldLines&) = delete;
        HeldLines& operator=(const HeldLines&) = delete;

    private:
        Log& log_;
    };

    // True when a line at `level` is written at all: a caller may then skip
    // building a text that would be dropped.
    bool records(char level) const;

    // True when a line at `level` shows on the console.
    bool echoes(char level) const;

    // The lines written at '!' so far: the run's errors.
    int error_lines() const { return error_lines_; }

    bool quiet = false;
    // The console cursor stands at the end of a "Scaning" line.
    bool progress_line = false;
    // Takes each line, without its line end, in place of the log file and
    // the echo: a dry run shows on the console what it would log.
    std::function<void(const std::string& line)> line_sink;
    // While set, takes the text of the first '!' or '^' line written (or
    // filtered out): why an action failed, for the journal.
    std::string* first_problem = nullptr;
    // Put around the text of the next line actually written, then emptied.
    std::string pending_prefix;
    std::string pending_suffix;

private:
    void write_line(char level, std::string_view text, const std::string& prefix,
                    const std::string& suffix);
    void end_progress_line();
    [[noreturn]] void unusable_log();
    void report_lost_line();
    void append_line(const std::string& line);
    void write_held_lines();
    bool open_file_is_current();
    void close_file();
    const std::string& time_text_of(std::time_t now);

    platform::Env env_;
    const ConfigRecord& config_;
    const std::string& message_path_;
    bool opened_once_ = false;
    bool loss_reported_ = false;
    int error_lines_ = 0;
    int holders_ = 0;         // HeldLines alive
    std::string held_lines_;  // written while held, line ends included
    // The log file as opened for the lines so far: its name then, and which
    // file that name stood for.
    std::unique_ptr<platform::File> file_;
    std::string file_path_;
    std::optional<platform::FileInfo> file_identity_;
    bool name_looked_at_per_second_ = false;
    // The stamp of the line before which the name was last looked at.
    std::optional<std::time_t> looked_second_;
    // The second last stamped and its "dd Mon hh:mm:ss".
    std::optional<std::time_t> stamped_second_;
    std::string stamped_time_text_;
};

#endif

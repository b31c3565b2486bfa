#include "tracker/state/log.h"

#include <utility>

#include "common/date_text.h"
#include "common/exit_codes.h"
#include "common/fatal_exit.h"
#include "common/padded_number.h"
#include "common/shown_text.h"
#include "formats/log_levels.h"
#include "platform/regular_file.h"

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

void Log::unusable_log() {
    // The log is never written through a link nor waited on as a FIFO; the
    // sysop is told what stands at its name.
    const std::string reason = "Can't Open/Create Log File " + config_.log_file +
                               platform::refusal(env_.fs, config_.log_file);
    print("Fatal : " + reason + "\n");
    fatal_exit(env_.fs, kTrackerLogNotOpened, {reason, true});
}

bool Log::records(char level) const {
    return (config_.log_mask & log_levels::level_bit(level)) != 0;
}

bool Log::echoes(char level) const {
    return !quiet && records(level);
}

void Log::report_lost_line() {
    if (loss_reported_)
        return;
    loss_reported_ = true;
    env_.console.write_error("Can't write log file " + config_.log_file +
                             "; the run goes on without its log\n");
}

void Log::open_before_work() {
    if (config_.log_mask == 0)
        return;
    const bool existed = env_.fs.stat(config_.log_file).has_value();
    auto file = env_.fs.open(config_.log_file, platform::OpenMode::append_regular);
    if (!file || !file->close())
        unusable_log();
    // A run that logs nothing leaves no log behind, as before the check.
    if (!existed)
        env_.fs.remove(config_.log_file);
    opened_once_ = true;
}

// A log that was rotated or removed since the last line is not written to
// any more: the line goes to the file that now has the configured name.
bool Log::open_file_is_current() {
    if (!file_)
        return false;
    if (file_identity_ && file_path_ == config_.log_file) {
        const std::optional<platform::FileInfo> now = env_.fs.stat(file_path_);
        if (now && now->device == file_identity_->device && now->inode == file_identity_->inode)
            return true;
    }
    close_file();
    return false;
}

void Log::close_file() {
    if (file_)
        file_->close();
    file_.reset();
}

Log::HeldLines::HeldLines(Log& log) : log_(log) {
    ++log_.holders_;
}

Log::HeldLines::~HeldLines() {
    if (--log_.holders_ > 0)
        return;
    try {
        log_.write_held_lines();
    } catch (...) {
        // Only a log never opened ends the run, and this one was opened.
    }
}

void Log::write_held_lines() {
    if (held_lines_.empty())
        return;
    const std::string lines = std::exchange(held_lines_, std::string());
    append_line(lines);
}

void Log::append_line(const std::string& line) {
    if (holders_ > 0) {
        held_lines_ += line;
        return;
    }
    if (!open_file_is_current()) {
        file_ = env_.fs.open(config_.log_file, platform::OpenMode::append_regular);
        if (!file_ && !opened_once_)
            unusable_log();
        file_path_ = config_.log_file;
        // Unknown when this fails: the file is then opened anew next time.
        file_identity_ =
            file_ ? std::optional<platform::FileInfo>(env_.fs.stat(file_path_)) : std::nullopt;
    }
    opened_once_ = true;
    if (!file_ || !file_->write(line.data(), line.size())) {
        // Tried afresh next time: the disk may have room again, the folder
        // may be back.
        close_file();
        report_lost_line();
    }
}

namespace {

// "dd Mon hh:mm:ss": the local time of a line.
std::string time_text(const platform::LocalTime& t) {
    std::string text;
    append_padded_decimal(text, t.day, 2);
    text += ' ';
    text += month_abbreviation(t.month);
    text += ' ';
    append_padded_decimal(text, t.hour, 2);
    text += ':';
    append_padded_decimal(text, t.minute, 2);
    text += ':';
    append_padded_decimal(text, t.second, 2);
    return text;
}

}  // namespace

// Most lines of a run fall into a second that an earlier line already
// stamped; the text of that second is kept rather than formatted again.
const std::string& Log::time_text_of(std::time_t now) {
    if (!stamped_second_ || *stamped_second_ != now) {
        stamped_time_text_ = time_text(env_.clock.local(now));
        stamped_second_ = now;
    }
    return stamped_time_text_;
}

void Log::write(char level, std::string_view text) {
    if (first_problem && first_problem->empty() && (level == '!' || level == '^'))
        first_problem->assign(text);
    if (!records(level))
        return;
    write_line(level, text, pending_prefix, pending_suffix);
    pending_prefix.clear();
    pending_suffix.clear();
}

LogDecoration Log::take_decoration(char level) {
    if (!records(level))
        return {};
    LogDecoration decoration{std::exchange(pending_prefix, std::string()),
                             std::exchange(pending_suffix, std::string())};
    return decoration;
}

void Log::write_decorated(char level, std::string_view text, const LogDecoration& decoration) {
    if (records(level))
        write_line(level, text, decoration.prefix, decoration.suffix);
}

void Log::write_line(char level, std::string_view text, const std::string& prefix,
                     const std::string& suffix) {
    if (level == '!')
        ++error_lines_;
    std::string line;
    line.reserve(64 + message_path_.size() + prefix.size() + text.size() + suffix.size());
    line += level;
    line += ' ';
    line += time_text_of(env_.clock.now());
    line += " VRLN ";
    append_shown_escaped(line, message_path_);
    line += ' ';
    const size_t decorated_from = line.size();
    append_shown_escaped(line, prefix);
    append_shown_escaped(line, text);
    append_shown_escaped(line, suffix);
    if (line_sink) {
        line_sink(line);
    } else {
        const size_t decorated_size = line.size() - decorated_from;
        line += "\r\n";
        append_line(line);
        if (!quiet)
            print(std::string(log_levels::level_word(level)) + " : " +
                  line.substr(decorated_from, decorated_size) + "\n");
    }
}

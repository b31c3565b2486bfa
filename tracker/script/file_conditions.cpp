// Tests of the file system: the files a subject names as attaches, and a
// file name or pattern from the script.
#include "tracker/script/file_conditions.h"

#include <optional>
#include <string>

#include "common/file_exists.h"
#include "platform/path.h"
#include "tracker/script/script_words.h"

namespace {

// A bare name in the subject lives in the attach directory when one is
// configured; a name with a drive or directory is taken as written.
std::string attach_path(const std::string& word, const std::string& attach_dir) {
    const platform::PathParts parts = platform::split_path(word);
    if (parts.drive.empty() && parts.directory.empty())
        return platform::join_path(attach_dir, word);
    return word;
}

// True when every word of the subject names an existing file, and for a
// subject without words.
Outcome existattach(ScriptContext& ctx) {
    platform::FileSystem& fs = ctx.tracker.env.fs;
    const std::string& attach_dir = ctx.tracker.config.record.attach_dir;
    bool all_exist = true;
    for (const std::string& word : blank_separated_words(ctx.message.file.header().subject)) {
        if (!file_exists(fs, attach_path(word, attach_dir)))
            all_exist = false;
    }
    ctx.set_condition(all_exist);
    return Outcome::done;
}

Outcome existfile(ScriptContext& ctx) {
    // A refused name ends the script: a false result could still be
    // negated into a true one by the next line's prefix.
    const std::optional<std::string> pattern = ctx.next_path_argument();
    if (!pattern) {
        ctx.run.ended = true;
        return Outcome::done;
    }
    ctx.set_condition(!pattern->empty() && file_exists(ctx.tracker.env.fs, *pattern));
    return Outcome::done;
}

}  // namespace

void register_file_conditions(CommandHandlers& handlers) {
    handlers.add(Command::EXISTATTACH, existattach);
    handlers.add(Command::EXISTFILE, existfile);
}

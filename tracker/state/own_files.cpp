/*
 * Decides whether a path names one of the tracker's own files. The list is built at the first
 * question from fixed names, the configured log and the scripts, with each script searched for the
 * templates in its commands, and is then kept in the caller's `gathered`. A path is compared with
 * each entry by name first, then by the identity the file system reports. A filled list is
 * returned as it stands, so later changes to the configuration or the scripts do not reach it.
 */
#include "tracker/state/own_files.h"

#include <optional>
#include <string_view>

#include "common/busy_flag.h"
#include "common/command_table.h"
#include "common/field_cursor.h"
#include "common/script_line.h"
#include "formats/config_files.h"
#include "formats/node_index_file.h"
#include "formats/undo_file.h"

namespace {

// "././fwd.tpl" gives "fwd.tpl", while a bare "./" stays whole because more than two characters
// are required. The result points into the caller's text and must not outlive it.
std::string_view without_leading_dots(std::string_view path) {
    while (path.size() > 2 && path[0] == '.' && (path[1] == '/' || path[1] == '\\'))
        path.remove_prefix(2);
    return path;
}

// The templates the script names as written; one built with a macro is
// known only when a message comes.
void add_script_templates(platform::FileSystem& fs, const std::string& script,
                          std::vector<std::string>& paths) {
    const std::optional<std::string> source = platform::read_whole_file(fs, script);
    if (!source)
        return;
    const std::string text = fold_line_ends(*source);
    size_t position = 0;
    std::string line;
    while (next_script_line(text, position, line)) {
        strip_line_end(line);
        if (script_line_kind(line) != ScriptLineKind::command)
            continue;
        const CommandLineParts parts = split_command_line(line);
        FieldCursor cursor(parts.line, parts.position);
        for (const ArgumentField& field : command_arguments(parts.command)) {
            // Fields of the other kinds are taken too, since only that moves the cursor on to a
            // template further along the line.
            const std::string raw = take_argument(cursor, field.kind);
            if (field.kind == ArgumentKind::template_file && !raw.empty() &&
                raw.find('~') == std::string::npos)
                paths.push_back(raw);
        }
    }
}

// The device is compared as well, because an inode number is unique only within one device.
bool same_entry(const std::optional<platform::FileInfo>& a,
                const std::optional<platform::FileInfo>& b) {
    // A file system that tells no identity answers 0 for every file.
    return a && b && a->inode != 0 && a->device == b->device && a->inode == b->inode;
}

}  // namespace

const std::vector<std::string>& own_file_paths(platform::FileSystem& fs, const Config& config,
                                               OwnFilePaths& gathered) {
    if (gathered)
        return *gathered;
    std::vector<std::string> paths = {
        kConfigFile,   kAkaFile,         kScriptListFile,          kDomainFile, kNodeIndexFile,
        kBusyFlagFile, kPostingTextFile, kForwardFallbackTemplate, kUndoFile};
    if (!config.record.log_file.empty())
        paths.push_back(config.record.log_file);
    for (const MaskEntry& entry : config.scripts) {
        paths.push_back(entry.script_file);
        add_script_templates(fs, entry.script_file, paths);
    }
    gathered = std::move(paths);
    return *gathered;
}

bool names_own_file(platform::FileSystem& fs, const Config& config, OwnFilePaths& gathered,
                    const std::string& path) {
    const std::string_view name = without_leading_dots(path);
    const std::optional<platform::FileInfo> entry = fs.link_status(path);
    // `entry` describes the path itself and `file` what it leads to, so a link to an own file
    // matches through the second. A path with no entry on the disk can match by name only.
    const std::optional<platform::FileInfo> file =
        entry ? std::optional<platform::FileInfo>(fs.stat(path)) : std::nullopt;
    for (const std::string& own : own_file_paths(fs, config, gathered)) {
        if (without_leading_dots(own) == name)
            return true;
        if (entry && (same_entry(entry, fs.link_status(own)) || same_entry(file, fs.stat(own))))
            return true;
    }
    return false;
}

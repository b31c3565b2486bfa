/*
 * Compares the node index with the nodelists that the control file names, and reports an index
 * that is missing, too short, cut or out of date. The control file is read first, line by line,
 * and its lines are turned into paths with their modification times; findings about them are
 * placed at the line concerned. The index is then checked from the worst case down: a missing or
 * too short one ends the check, while a cut one is still compared by age.
 */
#include "setup/index_check.h"

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "common/nodelist_control.h"
#include "common/text_line_reader.h"
#include "formats/node_index_file.h"
#include "platform/directory_search.h"
#include "platform/path.h"

namespace {

// A nodelist that was found to exist, with the time that is later compared with that of the index.
struct Nodelist {
    std::string path;
    std::time_t modified;
};

// The nodelists one line of koblex.ctl names that are there; a missing one
// is reported.
void nodelists_of(platform::FileSystem& fs, Findings& findings, int line,
                  const ControlLine& control, std::vector<Nodelist>& found) {
    const std::string where = place(kControlFile, line);
    std::vector<std::string> paths;
    switch (control.command) {
        case ControlCommand::nodelist:
        case ControlCommand::nodelist_segment:
            paths.push_back(control.path);
            break;
        case ControlCommand::nodelist_mask:
        case ControlCommand::nodelist_mask_numeric: {
            const platform::PathParts parts = platform::split_path(control.path);
            for (const std::string& name : platform::find_files(fs, control.path)) {
                if (control.command == ControlCommand::nodelist_mask_numeric &&
                    !has_numeric_extension(name))
                    continue;
                // The names found are joined to the folder of the mask; without it the stat below
                // would look for them in the current folder.
                paths.push_back(parts.drive + parts.directory + name);
            }
            // Tested after the numeric filter, so a numeric mask whose matches were all filtered
            // out is reported too.
            if (paths.empty())
                findings.warning(where, "no nodelist matches '" + control.path +
                                            "': KOBLEX would keep the old index and end with 1");
            break;
        }
        case ControlCommand::unknown:
            findings.warning(where, "unknown command '" + control.keyword + "'; KOBLEX skips it");
            return;
        default:
            return;
    }
    for (const std::string& path : paths) {
        const auto info = fs.stat(path);
        // A folder of that name counts as a missing nodelist.
        if (!info || info->is_directory) {
            findings.warning(where, "nodelist '" + path +
                                        "' does not exist: KOBLEX would keep the old index and "
                                        "end with 1");
            continue;
        }
        found.push_back({path, info->modified});
    }
}

std::vector<Nodelist> named_nodelists(platform::FileSystem& fs, Findings& findings) {
    std::vector<Nodelist> found;
    auto control = open_text_file(fs, kControlFile);
    // Without a control file there is no nodelist to compare by age; the index itself is still
    // checked.
    if (!control)
        return found;
    TextLineReader reader(*control);
    std::string line;
    int number = 0;
    while (reader.next_line(line)) {
        // Counted for each line read, whatever it holds, so the number in a finding matches the
        // file, starting at 1.
        ++number;
        nodelists_of(fs, findings, number, read_control_line(line), found);
    }
    return found;
}

}  // namespace

void check_node_index(platform::FileSystem& fs, Findings& findings) {
    const std::vector<Nodelist> nodelists = named_nodelists(fs, findings);
    const auto index = fs.stat(kNodeIndexFile);
    if (!index) {
        findings.warning(kNodeIndexFile, std::string("there is no node index: every address counts "
                                                     "as unlisted (run KOBLEX)"));
        return;
    }
    // Less than one record, a size of 0 included. Returning here also keeps the cut-record warning
    // from being added for the same file.
    if (index->size < kIndexRecordSize) {
        findings.error(kNodeIndexFile,
                       "the node index is empty or corrupt: every run would end with exit 4 (run "
                       "KOBLEX)");
        return;
    }
    if (index->size % kIndexRecordSize != 0)
        findings.warning(kNodeIndexFile, "the node index ends in a cut record (" +
                                             std::to_string(index->size) + " bytes); run KOBLEX");
    // Stays null when no nodelist was found, and then no age is compared.
    const Nodelist* newest = nullptr;
    for (const Nodelist& n : nodelists) {
        if (newest == nullptr || n.modified > newest->modified)
            newest = &n;
    }
    // Strictly newer: an index with the same time as the newest nodelist counts as current.
    // Comparing with the newest alone gives at most one warning, however many lists are newer.
    if (newest != nullptr && newest->modified > index->modified)
        findings.warning(kNodeIndexFile, "the node index is older than the nodelist '" +
                                             newest->path + "' (run KOBLEX)");
}

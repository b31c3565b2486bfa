// The command line of vorelinview: options, then the one file or directory
// to show.
#ifndef VORELIN_VIEWER_COMMAND_LINE_H
#define VORELIN_VIEWER_COMMAND_LINE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "viewer/file_kind.h"
#include "viewer/view_options.h"

struct ViewerCommand {
    bool help = false;
    bool version = false;
    bool json = false;
    bool journal = false;                   // the file is the journal
    std::optional<std::string> since_text;  // read in local time by the caller
    std::optional<std::string> until_text;
    JournalOptions journal_options;
    // The node's status, gathered from the current directory: as a report
    // (text or JSON), or as an HTML page written to `html`.
    bool report = false;
    std::optional<std::string> html;
    int64_t late_after_hours = 24;  // mail waiting longer stands out
    std::optional<ViewKind> kind;   // --kind; otherwise told from the file
    ViewOptions options;
    std::string path;
};

struct ParsedViewerCommand {
    ViewerCommand command;
    std::string error;  // empty when the command line is sound
};

extern const char kViewerUsage[];

// `args` leaves out the program name.
ParsedViewerCommand parse_viewer_command_line(const std::vector<std::string>& args);

#endif

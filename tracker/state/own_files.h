// The tracker's own files in the node folder, which a path made up of
// message text must never name and DELETEATTACH never erases: the binary
// configuration and list files, the node index, the log, the busy flag,
// vorelin.tmp, vorelin.und, the scripts and the templates they name.
#ifndef VORELIN_TRACKER_STATE_OWN_FILES_H
#define VORELIN_TRACKER_STATE_OWN_FILES_H

#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "tracker/state/config.h"

// Where WRITETOJAMECHO composes a posting's text.
inline constexpr char kPostingTextFile[] = "vorelin.tmp";
// The template FORWARD falls back to.
inline constexpr char kForwardFallbackTemplate[] = "fwd.tpl";

// The paths below, gathered at the first question of a run.
using OwnFilePaths = std::optional<std::vector<std::string>>;

// The paths of the tracker's own files as the run names them. The
// templates are those a script names in its own text (no macro in the
// name); the scripts are read for them once in a run.
const std::vector<std::string>& own_file_paths(platform::FileSystem& fs, const Config& config,
                                               OwnFilePaths& gathered);

// True when `path` names one of the tracker's own files: the same name
// once leading "./" parts are dropped, or the same entry or file on the
// disk (a link to one, another name of it).
bool names_own_file(platform::FileSystem& fs, const Config& config, OwnFilePaths& gathered,
                    const std::string& path);

#endif

// The tracker's own files in the node folder, which a path made up of
// message text must never name and DELETEATTACH never erases: the binary
// configuration and list files, the node index, the log, the busy flag,
// vorelin.tmp, the scripts and the templates they name.
#ifndef VORELIN_TRACKER_STATE_OWN_FILES_H
#define VORELIN_TRACKER_STATE_OWN_FILES_H

#include <string>
#include <vector>

#include "tracker/state/tracker.h"

// Where WRITETOJAMECHO composes a posting's text.
inline constexpr char kPostingTextFile[] = "vorelin.tmp";
// The template FORWARD falls back to.
inline constexpr char kForwardFallbackTemplate[] = "fwd.tpl";

// The paths of the tracker's own files as the run names them. The
// templates are those a script names in its own text (no macro in the
// name); the scripts are read for them once in a run.
const std::vector<std::string>& own_file_paths(Tracker& tracker);

// True when `path` names one of the tracker's own files: the same name
// once leading "./" parts are dropped, or the same entry or file on the
// disk (a link to one, another name of it).
bool names_own_file(Tracker& tracker, const std::string& path);

#endif

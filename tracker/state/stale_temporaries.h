// Temporaries that a killed run left behind. A run that is stopped between
// creating a staged file and giving it its final name leaves the temporary
// in the folder; nothing else would ever remove it. Before a run first
// stages a file in a folder it sweeps that folder once: a temporary of the
// tracker's own naming whose process no longer runs on this host goes.
// Temporaries of working processes and every other name stay.
#ifndef VORELIN_TRACKER_STATE_STALE_TEMPORARIES_H
#define VORELIN_TRACKER_STATE_STALE_TEMPORARIES_H

#include <string>
#include <unordered_set>

#include "platform/file_system.h"
#include "tracker/state/log.h"

// Folders this run has swept already.
using SweptFolders = std::unordered_set<std::string>;

// Sweeps `directory` (empty: the current one) unless this run has already
// swept it; each removal is logged at '^', a failed one at '!'.
void sweep_stale_temporaries(platform::FileSystem& fs, Log& log, SweptFolders& swept,
                             const std::string& directory);

#endif

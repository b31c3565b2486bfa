// The check of the node index in the current folder: the tracker refuses
// an empty vorelin.ndx (exit 4) and counts every address unlisted without
// one; an index older than a nodelist that koblex.ctl names misses that
// list's nodes until KOBLEX runs again.
#ifndef VORELIN_SETUP_INDEX_CHECK_H
#define VORELIN_SETUP_INDEX_CHECK_H

#include "platform/file_system.h"
#include "setup/finding.h"

void check_node_index(platform::FileSystem& fs, Findings& findings);

#endif

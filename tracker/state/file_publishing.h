// What a step that publishes files of the run uses: the disk, the log its
// failures go to, the folders already swept of the temporaries that stopped
// runs left, and the durable batch that new files are noted in.
#ifndef VORELIN_TRACKER_STATE_FILE_PUBLISHING_H
#define VORELIN_TRACKER_STATE_FILE_PUBLISHING_H

#include "platform/file_system.h"
#include "tracker/state/durable_batch.h"
#include "tracker/state/log.h"
#include "tracker/state/stale_temporaries.h"

struct FilePublishing {
    platform::FileSystem& fs;
    Log& log;
    SweptFolders& swept;
    DurableBatch& batch;
};

#endif

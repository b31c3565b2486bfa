// The state of one tracker run that every floor needs: the environment,
// the run's busy flag, configuration, log, the message being processed and
// the scan mask, serials, the durable batch with its node flags and swept
// folders, and the tracker's own files. What one floor alone keeps for the
// run (the script cache, the trace and the journal's hook among it) is that
// floor's own memory, owned by the roof (tracker/run/floor_memories.h).
#ifndef VORELIN_TRACKER_STATE_TRACKER_H
#define VORELIN_TRACKER_STATE_TRACKER_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/env.h"
#include "tracker/state/config.h"
#include "tracker/state/durable_batch.h"
#include "tracker/state/file_publishing.h"
#include "tracker/state/log.h"
#include "tracker/state/node_flags.h"
#include "tracker/state/own_files.h"
#include "tracker/state/serial_counter.h"
#include "tracker/state/stale_temporaries.h"

struct Tracker {
    explicit Tracker(platform::Env e) : env(e), log(e, config.record, message_path) {}
    Tracker(const Tracker&) = delete;
    Tracker& operator=(const Tracker&) = delete;

    platform::Env env;
    // vorelin.bsy, open and locked from when the run takes it until the run
    // has removed it: the lock is what tells the flag of a run from a flag
    // that a killed run left.
    std::unique_ptr<platform::File> busy_flag;
    Config config;
    // Full path of the message being processed: mask drive and directory
    // followed by the found name. Empty before the first message.
    std::string message_path;
    Log log;
    // Drive and directory of the scan mask (the directory keeps its trailing
    // separator); new messages of the reply actions go there.
    std::string mask_drive;
    std::string mask_directory;
    // Source of every MSGID serial and packet name of the run, with the clock.
    SerialCounter serials;
    // Folders already swept of temporaries that stopped runs left there.
    SweptFolders swept_folders;
    // Node flags this run holds for its durable batches.
    NodeFlags node_flags;
    // The tracker's own files, gathered at the first path that message
    // text makes up alone.
    OwnFilePaths own_files;
    // New files and the originals waiting for them to reach the disk.
    DurableBatch durable_batch;

    FilePublishing publishing() { return {env.fs, log, swept_folders, durable_batch}; }
    BatchFlush batch_flush() { return {durable_batch, env.fs, log, message_path, node_flags}; }
};

#endif

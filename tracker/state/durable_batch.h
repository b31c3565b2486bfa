// Mail leaves its old place only once what carries it is on stable storage,
// and that is paid once per batch of messages, not once per message. New
// files are published without a flush of their own and noted here; MOVE and
// DELETE note the originals they are done with. A flush makes every noted
// file system durable with one sync each, and only then removes the
// originals. A run that dies between the two leaves a message both moved and
// in place (the next run sees it again), never neither.
//
// Removing files can take longer than handling them (a disk that discards
// freed blocks waits on each), so the originals of a full batch are removed
// in the background while the next batch is handled; they are reported
// when that one is flushed, and every removal is done and reported before
// the run ends.
#ifndef VORELIN_TRACKER_STATE_DURABLE_BATCH_H
#define VORELIN_TRACKER_STATE_DURABLE_BATCH_H

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

struct Tracker;

// Originals waiting this long are removed without waiting for more.
inline constexpr size_t kDurableBatchSize = 1000;

// An original to remove once the batch is durable.
struct PendingRemoval {
    std::string path;
    // The copy MOVE placed: taken back when the original cannot be removed,
    // so the next run does not file the message twice. Empty for DELETE.
    std::string copy;
    std::string done_line;     // logged at '#' once the original is gone
    std::string failure_line;  // logged at '!' when it cannot be removed
};

// Originals of a batch made durable, being removed.
struct RemovalsUnderWay {
    std::vector<PendingRemoval> removals;
    std::unique_ptr<platform::PendingRemovals> pending;
};

struct DurableBatch {
    // Folders that hold new files not yet known to be on stable storage.
    std::vector<std::string> folders;
    std::vector<PendingRemoval> removals;
    RemovalsUnderWay under_way;
};

// A file just published in `folder` ("" is the current directory).
void note_new_file(Tracker& tracker, const std::string& folder);

// The same for a file known by its path (a packet, a flow file written to).
void note_written_file(Tracker& tracker, const std::string& path);

// `removal.path` goes at the next flush, after the new files.
void remove_when_durable(Tracker& tracker, PendingRemoval removal);

// Once enough originals wait: makes the batch durable and starts removing
// its originals, which are reported at the next flush.
void flush_full_durable_batch(Tracker& tracker);

// Makes the noted file systems durable, then removes the waiting originals
// and logs each; every removal under way is done and reported when it
// returns. When a sync fails nothing of that batch is removed: MOVE takes
// its copy back, DELETE keeps the message.
void flush_durable_batch(Tracker& tracker);

#endif

// Mail leaves its old place only once what carries it is on stable storage,
// and that is paid once per batch of messages, not once per message. New
// files are published without a flush of their own and noted here; MOVE and
// DELETE note the originals they are done with. A flush makes every noted
// file system durable with one sync each, and only then removes the
// originals. A run that dies between the two leaves a message both moved and
// in place (the next run sees it again), never neither.
//
// A sync and the removal of many files can take longer than handling the
// messages (a disk that discards freed blocks waits on each removal). So,
// on a file system that allows it, a full batch is made durable and its
// originals removed on a thread of its own while the next batch is handled.
// The outcome is logged when that one is flushed; every batch is done and
// logged before the run ends.
#ifndef VORELIN_TRACKER_STATE_DURABLE_BATCH_H
#define VORELIN_TRACKER_STATE_DURABLE_BATCH_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/file_system.h"
#include "tracker/state/batch_journal.h"
#include "tracker/state/log.h"
#include "tracker/state/node_flags.h"

// Originals waiting this long are removed without waiting for more.
inline constexpr size_t kDurableBatchSize = 1000;

// An original to remove once the batch is durable.
struct PendingRemoval {
    std::string path;
    // The copy MOVE placed: taken back when the original cannot be removed,
    // so the next run does not file the message twice. Empty for DELETE.
    std::string copy;
    std::string done_line;     // logged at '#' once the original is gone; none when empty
    std::string failure_line;  // logged at '!' when it cannot be removed
    // The LOGSTART and LOGEND texts pending when MOVE or DELETE ran: they
    // belong to the line logged for it, however much later that comes.
    LogDecoration decoration{};
    // Logged at '!' when the batch cannot be flushed; empty: the message's.
    std::string kept_line{};
    // A message's lines carry its path as the message's; other originals
    // (a packet /U unpacked) name themselves in their lines.
    bool is_message = true;
};

// What making a batch durable came to: why a sync failed (nothing was then
// removed), or one answer per original: 0 when it went, else why not.
struct BatchOutcome {
    std::vector<std::string> sync_failures;
    std::vector<int> removal_errors;
};

// A batch handed over to be made durable and removed, and its outcome once
// `worker` is done with it (at once where there is no worker). While the
// worker runs, only it touches the batch.
struct BatchUnderWay {
    uint64_t number = 0;  // 0: none
    std::vector<PendingRemoval> removals;
    std::vector<std::string> folders;
    BatchOutcome outcome;
    std::jthread worker;
};

struct DurableBatch {
    // Counts the batches of the run from 1; node flags are held by it.
    uint64_t number = 1;
    // Folders that hold new files not yet known to be on stable storage.
    std::vector<std::string> folders;
    std::vector<PendingRemoval> removals;
    BatchUnderWay under_way;
    // Told when each batch is durable and when it is settled; none when the
    // run keeps no journal.
    BatchJournal* journal = nullptr;
    // Files the batch has noted how to take back (undo_notes.h).
    std::unordered_set<std::string> noted_for_undo;
};

// A file just published in `folder` ("" is the current directory).
void note_new_file(DurableBatch& batch, const std::string& folder);

// The same for a file known by its path (a packet, a flow file written to).
void note_written_file(DurableBatch& batch, const std::string& path);

// `removal.path` goes at the next flush, after the new files. Called when
// the action runs: the log decoration pending then goes with its line.
void remove_when_durable(DurableBatch& batch, Log& log, PendingRemoval removal);

// What a flush works on: the batch, the disk, the log and the message path
// its lines carry (each original's own, for the line of that original), and
// the node flags held for the batch.
struct BatchFlush {
    DurableBatch& batch;
    platform::FileSystem& fs;
    Log& log;
    std::string& message_path;
    NodeFlags& node_flags;
};

// Once enough originals wait: hands the batch over to be made durable and
// removed; its outcome is logged at the next flush.
void flush_full_durable_batch(const BatchFlush& flush);

// The same whatever the batch holds: for work that counts its batch in
// other things than originals (the messages of unpacked packets).
void hand_over_durable_batch(const BatchFlush& flush);

// Makes the noted file systems durable, then removes the waiting originals
// and logs each, and the node flags held for the batch; every removal under
// way is done and reported when it returns. When a sync fails nothing of
// that batch is removed: MOVE takes its copy back, DELETE keeps the message.
void flush_durable_batch(const BatchFlush& flush);

#endif

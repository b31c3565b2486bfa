// What the durable batch tells whoever keeps a journal of the run: how to
// take back each file a batch is about to write to, that a batch's new
// files are on stable storage (before any of its originals go), and what
// became of each original afterwards. Kept abstract here so the
// batch, on the tracker's floor, knows nothing of how the journal is kept.
#ifndef VORELIN_TRACKER_STATE_BATCH_JOURNAL_H
#define VORELIN_TRACKER_STATE_BATCH_JOURNAL_H

#include <cstdint>
#include <vector>

#include "formats/undo_file.h"

class BatchJournal {
public:
    virtual ~BatchJournal() = default;
    // On the run's own thread, before batch `note.batch` first writes to
    // `note.path`: how the file stood.
    virtual void before_write(const UndoNote& note) = 0;
    // On the run's own thread, when batch `number` is handed to its worker:
    // the journal may make the batch's rows while its files sync.
    virtual void batch_closed(uint64_t /*number*/) {}
    // The files of batch `number` are durable; its originals go next,
    // unless this answers false: then what the batch wrote could still be
    // taken back by the next run, and its originals must stay. May be
    // called on the batch's worker thread: touches nothing of the run.
    virtual bool batch_durable(uint64_t number) = 0;
    // On the run's own thread, once batch `number` is settled: `synced`
    // false when its files could not be flushed (nothing was removed);
    // otherwise one answer per original as it was queued: 0 when it went,
    // else why not, and whether the copy a MOVE placed was taken back.
    virtual void batch_settled(uint64_t number, bool synced, const std::vector<int>& removal_errors,
                               const std::vector<bool>& copies_taken_back) = 0;
};

#endif

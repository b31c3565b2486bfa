// vorelin.und as one run writes it: a note before each batch first writes
// to a file (formats/undo_file.h), read by the next run only if this one
// stops before the batch is durable. The journal's own row for a durable
// batch is what makes its notes void, so nothing is synced here per batch;
// when the journal cannot say so, the notes are voided on the disk before
// any original goes. Notes come from the run's thread, voiding may come
// from the batch's worker: both take the one lock.
#ifndef VORELIN_TRACKER_JOURNAL_UNDO_LOG_H
#define VORELIN_TRACKER_JOURNAL_UNDO_LOG_H

#include <memory>
#include <mutex>
#include <string>

#include "formats/undo_file.h"
#include "platform/file_status.h"
#include "platform/file_system.h"

class UndoLog {
public:
    // vorelin.und emptied for this run's notes; nothing, with why, when it
    // cannot be opened.
    static std::unique_ptr<UndoLog> open(platform::FileSystem& fs, platform::FileStatus& failure);

    // False, with why, when the note could not be written whole.
    bool note(const UndoNote& note, platform::FileStatus& failure);
    // No note written so far may ever be taken back: the file is emptied
    // and that is on the disk when this answers true. Later notes are not
    // written; while this answers false, the notes may still be read.
    bool void_all(platform::FileStatus& failure);
    // The run is over and every batch settled: nothing is left to take
    // back, and the file goes.
    void finish();

private:
    UndoLog(platform::FileSystem& fs, std::unique_ptr<platform::File> file)
        : fs_(fs), file_(std::move(file)) {}

    platform::FileSystem& fs_;
    std::mutex lock_;
    std::unique_ptr<platform::File> file_;  // none once voided
    bool voiding_ = false;
};

#endif

// After a run that stopped: every file that a batch wrote to after the
// run's last durable batch is put back as it stood before (vorelin.und,
// formats/undo_file.h), and that is on the disk before the notes go. The
// messages of those batches are still in place, so this run hands each of
// them over once. A file that no longer stands as the stopped run could
// have left it (shorter, another file under the name) is left alone and
// said so at '!': the message may then be there twice, never lost.
#ifndef VORELIN_TRACKER_JOURNAL_BATCH_TAKE_BACK_H
#define VORELIN_TRACKER_JOURNAL_BATCH_TAKE_BACK_H

#include "formats/journal.h"
#include "platform/file_system.h"
#include "tracker/state/log.h"

// With the journal that says which batches were durable. False when the
// notes could not be read or the journal not asked: nothing was taken back.
bool take_back_unfinished_batches(platform::FileSystem& fs, Log& log, JournalFile& journal);

// For a run without a journal: notes an earlier run left would otherwise be
// taken back after this run handed their messages over again. False when
// they could not be removed: then no mail may be handled.
bool drop_undo_notes(platform::FileSystem& fs, Log& log);

#endif

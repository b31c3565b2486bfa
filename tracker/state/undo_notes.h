// Before a batch writes to a file, the run's journal is told how the file
// stood, so that the next run can take back what a batch that never became
// durable left there (formats/undo_file.h). Each file is noted once per
// batch, at its first write; nothing is noted when the run keeps no journal.
#ifndef VORELIN_TRACKER_STATE_UNDO_NOTES_H
#define VORELIN_TRACKER_STATE_UNDO_NOTES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "tracker/state/durable_batch.h"

// `path` is about to be appended to, or made when it does not exist.
void note_before_append(DurableBatch& batch, platform::FileSystem& fs, const std::string& path);

// `path`, now `length` bytes long and ending in `tail`, is about to be
// written from the start of `tail` on (a packet over its terminator).
void note_before_overwrite(DurableBatch& batch, const std::string& path, uint64_t length,
                           std::string_view tail);

// The same for a file whose first `head` bytes are rewritten as well (the
// base header of a JAM header file).
void note_before_head_rewrite(DurableBatch& batch, platform::FileSystem& fs,
                              const std::string& path, size_t head);

// `path`, which does not exist, is about to be made with `size` bytes.
void note_before_create(DurableBatch& batch, const std::string& path, uint64_t size);

// `path`, which does not exist, is about to become another name of `file`:
// it is taken back only while it names that very file.
void note_before_create(DurableBatch& batch, const std::string& path,
                        const platform::FileInfo& file);

#endif

// vorelin.und: how to take back what a run wrote for a durable batch that
// never became durable. Before a batch first writes to a file, the run notes
// the file as it stood (its length and the bytes the write will cover, or
// that it did not exist), and once the batch is durable the journal says
// so. A run that dies leaves notes of batches that never got there; the
// next run puts those files back as they stood, so that the messages it
// hands over again are handed over once. Records follow one another, each
// a line of decimal fields ending in the lengths of the byte strings that
// follow it:
//   N <run> <batch> <kind> <length> <path bytes> <kept bytes>\n<path><kept>
//   D <run> <batch>\n                 -- the batch is durable: its notes are void
#ifndef VORELIN_FORMATS_UNDO_FILE_H
#define VORELIN_FORMATS_UNDO_FILE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr char kUndoFile[] = "vorelin.und";

enum class UndoKind {
    // did not exist: remove it when it has `length` bytes or more, and when
    // `kept` names a file (undo_file_identity), only while it is that file
    created = 1,
    appended = 2,  // had `length` bytes: cut back to them; `kept` were its last bytes
    // had `length` bytes: cut back to them; `kept` were its first bytes (a
    // JAM header file, whose base header every posting rewrites)
    head_rewritten = 3,
};

struct UndoNote {
    int64_t run = 0;
    uint64_t batch = 0;
    UndoKind kind = UndoKind::appended;
    std::string path;
    uint64_t length = 0;
    // The bytes the writes may overwrite: see UndoKind.
    std::string kept;
};

struct UndoRecords {
    std::vector<UndoNote> notes;  // in the order they were written
    // (run, batch) of every durable mark.
    std::vector<std::pair<int64_t, uint64_t>> durable;
};

// Which file a name stood for, as a created note keeps it.
std::string undo_file_identity(uint64_t device, uint64_t inode);

std::string encode_undo_note(const UndoNote& note);
std::string encode_undo_durable(int64_t run, uint64_t batch);

// Every whole record of `bytes`; a record cut off at the end (the run
// stopped while writing it) is left out, and so is everything after a
// damaged one.
UndoRecords decode_undo_records(const std::string& bytes);

#endif

/*
 * Builds one UndoNote per noted write and hands it to the batch's journal. Each function has to
 * run before the write it announces, since the note describes the file as it stands at that
 * moment. Notes for appends, overwrites and head rewrites pass through first_note, which drops a
 * path already noted in this batch; notes for new files skip that check but enter the same set.
 */
#include "tracker/state/undo_notes.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Asking also marks the path, so a caller that gets true must go on to tell the journal. Without a
// journal the set is left untouched.
bool first_note(DurableBatch& batch, const std::string& path) {
    return batch.journal && batch.noted_for_undo.insert(path).second;
}

void tell(DurableBatch& batch, UndoNote note) {
    note.batch = batch.number;
    batch.journal->before_write(note);
}

// `identity`: which file the name is to stand for, when known.
void note_before_create(DurableBatch& batch, const std::string& path, uint64_t size,
                        std::string identity) {
    if (!batch.journal)
        return;
    // The result of the insert is not looked at: a creation is told even for a path noted before.
    // Being in the set, the new file gets no second note when it is appended to later in the
    // batch.
    batch.noted_for_undo.insert(path);
    UndoNote note;
    note.kind = UndoKind::created;
    note.path = path;
    note.length = size;
    note.kept = std::move(identity);
    tell(batch, std::move(note));
}

}  // namespace

void note_before_append(DurableBatch& batch, platform::FileSystem& fs, const std::string& path) {
    if (!first_note(batch, path))
        return;
    UndoNote note;
    note.path = path;
    // One that cannot be looked at is noted as missing: the next run takes
    // it back only by removing what then stands there in full.
    const std::optional<platform::FileInfo> now = fs.stat(path);
    note.kind = now ? UndoKind::appended : UndoKind::created;
    note.length = now ? now->size : 0;
    tell(batch, std::move(note));
}

void note_before_overwrite(DurableBatch& batch, const std::string& path, uint64_t length,
                           std::string_view tail) {
    if (!first_note(batch, path))
        return;
    UndoNote note;
    note.kind = UndoKind::appended;
    note.path = path;
    note.length = length;
    // Cut to `length`, so the kept bytes never outnumber those of the file.
    note.kept = std::string(tail.substr(0, std::min<uint64_t>(tail.size(), length)));
    tell(batch, std::move(note));
}

void note_before_head_rewrite(DurableBatch& batch, platform::FileSystem& fs,
                              const std::string& path, size_t head) {
    if (!first_note(batch, path))
        return;
    UndoNote note;
    note.kind = UndoKind::head_rewritten;
    note.path = path;
    auto file = fs.open(path, platform::OpenMode::read_regular);
    const std::optional<uint64_t> size =
        file ? std::optional<uint64_t>(file->size()) : std::nullopt;
    // A file that does not open has no size; like a failed stat in note_before_append, it is noted
    // as created.
    if (!size) {
        note.kind = UndoKind::created;
        tell(batch, std::move(note));
        return;
    }
    note.length = *size;
    // With a head of 1024 and a file of 600 bytes, 600 are kept. A short read clears them all, so
    // the note never holds a head partly made of the filler zeros.
    note.kept.assign(static_cast<size_t>(std::min<uint64_t>(head, *size)), '\0');
    if (file->read_at(0, note.kept.data(), note.kept.size()) != note.kept.size())
        note.kept.clear();
    file->close();
    tell(batch, std::move(note));
}

void note_before_create(DurableBatch& batch, const std::string& path, uint64_t size) {
    note_before_create(batch, path, size, "");
}

void note_before_create(DurableBatch& batch, const std::string& path,
                        const platform::FileInfo& file) {
    note_before_create(batch, path, file.size, undo_file_identity(file.device, file.inode));
}

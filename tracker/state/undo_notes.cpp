#include "tracker/state/undo_notes.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// How `path` stands now, with `kept` bytes of it from its end (or its
// start): a file that cannot be read is noted as missing, which the next
// run takes back only by removing what then stands there in full.
UndoNote note_of(platform::FileSystem& fs, const std::string& path, size_t kept, bool head) {
    UndoNote note;
    note.kind = head ? UndoKind::head_rewritten : UndoKind::appended;
    note.path = path;
    std::unique_ptr<platform::File> file = fs.open(path, platform::OpenMode::read_regular);
    const std::optional<uint64_t> size = file ? file->size() : std::nullopt;
    if (!size) {
        note.kind = UndoKind::created;
        note.length = 0;
        return note;
    }
    note.length = *size;
    const size_t take = static_cast<size_t>(std::min<uint64_t>(kept, *size));
    note.kept.assign(take, '\0');
    const uint64_t from = head ? 0 : *size - take;
    if (take > 0 && file->read_at(from, note.kept.data(), take) != static_cast<long>(take))
        note.kept.clear();
    file->close();
    return note;
}

void note_once(DurableBatch& batch, platform::FileSystem& fs, const std::string& path, size_t kept,
               bool head) {
    if (!batch.journal || !batch.noted_for_undo.insert(path).second)
        return;
    UndoNote note = note_of(fs, path, kept, head);
    note.batch = batch.number;
    batch.journal->before_write(note);
}

}  // namespace

void note_before_append(DurableBatch& batch, platform::FileSystem& fs, const std::string& path,
                        size_t tail) {
    note_once(batch, fs, path, tail, false);
}

void note_before_head_rewrite(DurableBatch& batch, platform::FileSystem& fs,
                              const std::string& path, size_t head) {
    note_once(batch, fs, path, head, true);
}

void note_before_create(DurableBatch& batch, const std::string& path, uint64_t size) {
    if (!batch.journal)
        return;
    batch.noted_for_undo.insert(path);
    UndoNote note;
    note.kind = UndoKind::created;
    note.path = path;
    note.length = size;
    note.batch = batch.number;
    batch.journal->before_write(note);
}

void note_before_create(DurableBatch& batch, const std::string& path,
                        const platform::FileInfo& file) {
    if (!batch.journal)
        return;
    batch.noted_for_undo.insert(path);
    UndoNote note;
    note.kind = UndoKind::created;
    note.path = path;
    note.length = file.size;
    note.kept = undo_file_identity(file.device, file.inode);
    note.batch = batch.number;
    batch.journal->before_write(note);
}

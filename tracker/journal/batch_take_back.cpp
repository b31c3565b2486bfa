/*
 * Undoes what batches wrote after the last durable one, working from the notes in the undo file.
 * The last durable batch of each run is settled from both the notes and the journal, and the later
 * notes are then undone from the newest to the oldest: created files are removed, the others cut
 * back or rewritten. The folders touched are synced at the end. A take-back leaves the undo file
 * in place; only the separate drop, for a run without a journal, removes it here.
 */
#include "tracker/journal/batch_take_back.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/undo_file.h"
#include "platform/file_status.h"
#include "platform/path.h"

namespace {

using platform::OpenMode;

// The last durable batch of each run the notes speak of.
std::optional<std::map<int64_t, uint64_t>> last_durable_batches(const UndoRecords& records,
                                                                JournalFile& journal) {
    std::map<int64_t, uint64_t> last;
    // A run can have several marks, and the highest counts. With marks 3 and 5 for one run and 4
    // from the journal, the result is 5.
    for (const auto& [run, batch] : records.durable)
        last[run] = std::max(last[run], batch);
    std::vector<int64_t> asked;
    for (const UndoNote& note : records.notes) {
        // The journal is asked once for each run, however many notes that run left. This also
        // gives every run with a note an entry, which the caller's at() relies on.
        if (std::find(asked.begin(), asked.end(), note.run) != asked.end())
            continue;
        asked.push_back(note.run);
        const std::optional<int64_t> known = journal.last_durable_batch(note.run);
        if (!known)
            return std::nullopt;
        last[note.run] = std::max(last[note.run], static_cast<uint64_t>(*known));
    }
    return last;
}

std::string by_run(const UndoNote& note) {
    return ", written by run " + std::to_string(note.run) + " after its last durable batch";
}

// What the stopped run wrote to a new name goes, while the name stands for
// what it wrote there.
bool remove_created(platform::FileSystem& fs, Log& log, const UndoNote& note) {
    const std::optional<platform::FileInfo> now = fs.link_status(note.path);
    if (!now)
        return false;
    // With no identity noted, a regular file of at least the noted length passes: for a length of
    // 200, one of 250 bytes goes and one of 150 stays. With an identity, device and inode alone
    // decide, whatever the size.
    const bool same_file =
        note.kept.empty() ? now->kind == platform::FileKind::regular && now->size >= note.length
                          : undo_file_identity(now->device, now->inode) == note.kept;
    if (!same_file) {
        log.write(
            '!', "Can't take back " + note.path + by_run(note) + ": another file stands there now");
        return false;
    }
    if (const platform::Status removed = fs.remove(note.path); !removed) {
        log.write('!', "Can't take back " + note.path + by_run(note) + ": " +
                           platform::file_failure(removed, "remove", note.path).reason());
        return false;
    }
    log.write('^', "Took back " + note.path + by_run(note));
    return true;
}

// An appended file is cut back to its old length, with the bytes the
// writes covered.
bool cut_back(platform::FileSystem& fs, Log& log, const UndoNote& note) {
    auto file = fs.open(note.path, OpenMode::read_write_regular);
    if (!file)
        return false;  // gone: the mailer took it, nothing is left to take back
    const platform::Result<uint64_t> size = file->size();
    // Where the kept bytes belong: at the start for a rewritten head, else at the end of the old
    // length. With a length of 100 and 16 kept bytes that is 84, so they cover 84 to 99.
    const uint64_t at = note.kind == UndoKind::head_rewritten
                            ? 0
                            : note.length - std::min<uint64_t>(note.length, note.kept.size());
    std::string there(note.kept.size(), '\0');
    // Length alone doesn't prove a file unchanged, as bytes may be overwritten without making it
    // longer, so the kept bytes are compared too. With nothing kept, the length decides.
    if (size && *size == note.length &&
        (note.kept.empty() || file->read_at(at, there.data(), there.size()) == there.size()) &&
        there == note.kept) {
        file->close();
        return false;  // as it stood: the batch wrote nothing there
    }
    std::string why;
    if (!size) {
        why = platform::file_failure(size.status(), "stat", note.path).reason();
    } else if (*size < note.length) {
        // Settled before the truncate: a file already below the old length can't be cut back to
        // it.
        why = "it is shorter than that run found it";
    } else if (const platform::Status cut = file->truncate(note.length); !cut) {
        why = platform::file_failure(cut, "truncate", note.path).reason();
    } else if (!note.kept.empty()) {
        if (const platform::Status written = file->write_at(at, note.kept.data(), note.kept.size());
            !written)
            why = platform::file_failure(written, "write", note.path).reason();
    }
    file->close();
    if (!why.empty()) {
        log.write('!', "Can't take back " + note.path + by_run(note) + ": " + why);
        return false;
    }
    log.write('^', "Took back " + note.path + by_run(note));
    return true;
}

}  // namespace

bool take_back_unfinished_batches(platform::FileSystem& fs, Log& log, JournalFile& journal) {
    if (!fs.link_status(kUndoFile))
        return true;
    const platform::Result<std::string> bytes =
        platform::read_whole_file(fs, kUndoFile, OpenMode::read_regular);
    if (!bytes) {
        log.write('!', "Can't read " + std::string(kUndoFile) + ": " +
                           platform::file_failure(bytes.status(), "read", kUndoFile).reason());
        return false;
    }
    const UndoRecords records = decode_undo_records(*bytes);
    const std::optional<std::map<int64_t, uint64_t>> last = last_durable_batches(records, journal);
    if (!last) {
        log.write('!', "Can't read journal: " + journal.error() + "; nothing of " +
                           std::string(kUndoFile) + " is taken back");
        return false;
    }
    // The latest write first: a file a later batch wrote to again is put
    // back to where the earlier one found it.
    std::vector<std::string> folders;
    for (auto note = records.notes.rbegin(); note != records.notes.rend(); ++note) {
        // Batches up to the durable one stand. With 4 as the last durable batch, notes of batch 4
        // are passed over and those of batch 5 undone.
        if (note->batch <= last->at(note->run))
            continue;
        // A false here only keeps the folder off the sync list; the loop goes on with the other
        // notes, and the final result doesn't depend on it.
        const bool taken_back = note->kind == UndoKind::created ? remove_created(fs, log, *note)
                                                                : cut_back(fs, log, *note);
        const platform::PathParts parts = platform::split_path(note->path);
        const std::string folder = parts.drive + parts.directory;
        if (taken_back && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    // On the disk before the notes go, or a power cut could leave neither.
    for (const std::string& folder : folders) {
        // A path without a folder leaves an empty string here, so the current folder is synced
        // instead.
        if (const platform::Status synced = fs.sync_file_system(folder.empty() ? "." : folder);
            !synced) {
            log.write('!', "Can't flush new files to the disk: " +
                               platform::file_failure(synced, "sync", folder).message());
            return false;
        }
    }
    return true;
}

bool drop_undo_notes(platform::FileSystem& fs, Log& log) {
    if (!fs.link_status(kUndoFile))
        return true;
    const platform::Status removed = fs.remove(kUndoFile);
    if (removed) {
        log.write('^', "Removed " + std::string(kUndoFile) + ": this run keeps no journal");
        return true;
    }
    log.write('!', "Can't erase " + std::string(kUndoFile) + ": " +
                       platform::file_failure(removed, "remove", kUndoFile).reason());
    return false;
}

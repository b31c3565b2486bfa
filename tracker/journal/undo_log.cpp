/*
 * Keeps the notes of one run in a single open file, from opening it empty to voiding or removing
 * it. The open handle is the shared state: once void_all or finish has let go of it, later calls
 * succeed without doing anything. All calls after open take the lock, so a note cannot fall
 * between the cut and the flush.
 */
#include "tracker/journal/undo_log.h"

std::unique_ptr<UndoLog> UndoLog::open(platform::FileSystem& fs, platform::FileStatus& failure) {
    auto file = fs.open(kUndoFile, platform::OpenMode::create_truncate_regular);
    if (!file) {
        failure = platform::file_failure(file.status(), "open", kUndoFile);
        return nullptr;
    }
    return std::unique_ptr<UndoLog>(new UndoLog(fs, std::move(file)));
}

bool UndoLog::note(const UndoNote& note, platform::FileStatus& failure) {
    std::lock_guard hold(lock_);
    if (!file_ || voiding_)
        return true;
    const std::string record = encode_undo_note(note);
    const platform::Status written = file_->write(record.data(), record.size());
    if (written)
        return true;
    failure = platform::file_failure(written, "write", kUndoFile);
    return false;
}

bool UndoLog::void_all(platform::FileStatus& failure) {
    std::lock_guard hold(lock_);
    if (!file_)
        return true;
    // Once asked, for good: a failure here is tried again at the next call.
    voiding_ = true;
    if (const platform::Status cut = file_->truncate(0); !cut) {
        failure = platform::file_failure(cut, "truncate", kUndoFile);
        return false;
    }
    // The cut alone may not outlast a crash, and the old notes could then be read again; only
    // after the flush may the handle go and the answer be true.
    if (const platform::Status flushed = file_->flush(); !flushed) {
        failure = platform::file_failure(flushed, "sync", kUndoFile);
        return false;
    }
    file_->close();
    file_.reset();
    return true;
}

void UndoLog::finish() {
    std::lock_guard hold(lock_);
    if (!file_)
        return;
    file_->close();
    file_.reset();
    // No trace of it is left: the file stands only after a run that stopped.
    fs_.remove(kUndoFile);
}

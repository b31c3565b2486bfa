#include "tracker/state/durable_batch.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/file_status.h"
#include "platform/path.h"

namespace {

// Log lines of an original carry its own path, whichever message is current.
class AsMessage {
public:
    AsMessage(std::string& message_path, const PendingRemoval& r)
        : message_path_(message_path), saved_(message_path) {
        message_path_ = r.is_message ? r.path : std::string();
    }
    ~AsMessage() { message_path_ = std::move(saved_); }
    AsMessage(const AsMessage&) = delete;
    AsMessage& operator=(const AsMessage&) = delete;

private:
    std::string& message_path_;
    std::string saved_;
};

// True when there was a copy and it went.
bool take_copy_back(const BatchFlush& f, const std::string& copy) {
    if (copy.empty())
        return false;
    const platform::Status removed = f.fs.remove(copy);
    if (removed)
        return true;
    f.log.write('!', "Can't erase " + copy + ": " +
                         platform::file_failure(removed, "remove", copy).reason());
    return false;
}

// True when the copy a MOVE placed was taken back.
bool report_removal(const BatchFlush& f, const PendingRemoval& r, int error) {
    AsMessage as(f.message_path, r);
    if (error == 0) {
        if (!r.done_line.empty())
            f.log.write_decorated('#', r.done_line, r.decoration);
        return false;
    }
    f.log.write_decorated(
        '!', r.failure_line + ": " + platform::FileStatus{"remove", r.path, "", error}.reason(),
        r.decoration);
    return take_copy_back(f, r.copy);
}

// Neither the copies nor anything else of the batch may be on the disk:
// the originals stay, and a MOVE's copy goes so the next run moves once.
bool keep_original(const BatchFlush& f, const PendingRemoval& r) {
    AsMessage as(f.message_path, r);
    const bool taken_back = take_copy_back(f, r.copy);
    f.log.write_decorated('!',
                          !r.kept_line.empty() ? r.kept_line
                          : r.copy.empty()
                              ? "Message kept: the files carrying it could not be flushed"
                              : "Can't move message",
                          r.decoration);
    return taken_back;
}

}  // namespace

void note_new_file(DurableBatch& batch, const std::string& folder) {
    std::vector<std::string>& folders = batch.folders;
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
        folders.push_back(folder);
}

void note_written_file(DurableBatch& batch, const std::string& path) {
    const platform::PathParts parts = platform::split_path(path);
    note_new_file(batch, parts.drive + parts.directory);
}

void remove_when_durable(DurableBatch& batch, Log& log, PendingRemoval removal) {
    removal.decoration = log.take_decoration('#');
    batch.removals.push_back(std::move(removal));
}

namespace {

// Syncs every folder; only when all of them are durable are the originals
// removed. Runs on a worker thread where the file system allows it, so it
// touches nothing but the file system and what it is given.
BatchOutcome make_durable_and_remove(platform::FileSystem& fs, BatchJournal* journal,
                                     uint64_t number, const std::vector<std::string>& folders,
                                     const std::vector<PendingRemoval>& removals) {
    BatchOutcome outcome;
    for (const std::string& folder : folders) {
        const platform::Status synced = fs.sync_file_system(folder.empty() ? "." : folder);
        if (!synced)
            outcome.sync_failures.push_back(
                "Can't flush new files to the disk: " +
                platform::file_failure(synced, "sync", folder).message());
    }
    if (!outcome.sync_failures.empty())
        return outcome;
    // The journal says what is handed over before any original goes, so
    // that after a crash it never speaks of mail that is not on the disk.
    if (journal && !journal->batch_durable(number)) {
        outcome.sync_failures.push_back("Originals kept: " + std::string(kUndoFile) +
                                        " could not be cleared of their batch");
        return outcome;
    }
    std::vector<std::string> originals;
    originals.reserve(removals.size());
    for (const PendingRemoval& r : removals)
        originals.push_back(r.path);
    outcome.removal_errors.reserve(originals.size());
    for (const platform::Status& removed : fs.remove_each(originals))
        outcome.removal_errors.push_back(removed.error());
    return outcome;
}

// Waits for the batch handed over last and logs what came of it.
void finish_batch_under_way(const BatchFlush& f) {
    if (f.batch.under_way.worker.joinable())
        f.batch.under_way.worker.join();
    const BatchUnderWay under_way = std::exchange(f.batch.under_way, BatchUnderWay{});
    // The mailer may have the batch's files now; also after a failed sync,
    // which no waiting mends, so that no node stays closed.
    release_node_flags(f.fs, f.node_flags, under_way.number);
    Log::HeldLines one_write(f.log);
    for (const std::string& failure : under_way.outcome.sync_failures)
        f.log.write('!', failure);
    std::vector<bool> taken_back(under_way.removals.size(), false);
    const bool synced = under_way.outcome.sync_failures.empty();
    for (size_t i = 0; i < under_way.removals.size(); ++i) {
        taken_back[i] =
            synced ? report_removal(f, under_way.removals[i], under_way.outcome.removal_errors[i])
                   : keep_original(f, under_way.removals[i]);
    }
    if (f.batch.journal)
        f.batch.journal->batch_settled(under_way.number, synced, under_way.outcome.removal_errors,
                                       taken_back);
}

// Hands the waiting batch over, one batch under way at a time.
void start_flush(const BatchFlush& f) {
    finish_batch_under_way(f);
    BatchUnderWay& under_way = f.batch.under_way;
    under_way.number = f.batch.number++;
    f.batch.noted_for_undo.clear();
    under_way.folders = std::exchange(f.batch.folders, {});
    under_way.removals = std::exchange(f.batch.removals, {});
    BatchJournal* const journal = f.batch.journal;
    if (under_way.folders.empty() && under_way.removals.empty()) {
        // Nothing written under the batch's flags needs the disk.
        release_node_flags(f.fs, f.node_flags, under_way.number);
        if (journal) {
            journal->batch_durable(under_way.number);
            journal->batch_settled(under_way.number, true, {}, {});
        }
        return;
    }
    if (journal)
        journal->batch_closed(under_way.number);
    platform::FileSystem& fs = f.fs;
    auto work = [&fs, &under_way, journal] {
        under_way.outcome = make_durable_and_remove(fs, journal, under_way.number,
                                                    under_way.folders, under_way.removals);
    };
    if (!fs.usable_from_any_thread()) {
        work();
        return;
    }
    try {
        under_way.worker = std::jthread(work);
    } catch (const std::system_error&) {
        work();  // no thread to spare: the batch is done here and now
    }
}

}  // namespace

void flush_full_durable_batch(const BatchFlush& f) {
    if (f.batch.removals.size() >= kDurableBatchSize)
        start_flush(f);
}

void hand_over_durable_batch(const BatchFlush& f) {
    start_flush(f);
}

void flush_durable_batch(const BatchFlush& f) {
    start_flush(f);
    finish_batch_under_way(f);
}

#include "tracker/state/durable_batch.h"

#include <algorithm>
#include <utility>

#include "platform/file_status.h"
#include "platform/path.h"
#include "tracker/state/tracker.h"

namespace {

// Log lines of an original carry its own path, whichever message is current.
class AsMessage {
public:
    AsMessage(Tracker& t, const std::string& path) : t_(t), saved_(t.message_path) {
        t_.message_path = path;
    }
    ~AsMessage() { t_.message_path = std::move(saved_); }
    AsMessage(const AsMessage&) = delete;
    AsMessage& operator=(const AsMessage&) = delete;

private:
    Tracker& t_;
    std::string saved_;
};

bool sync_folders(Tracker& t, const std::vector<std::string>& folders) {
    bool synced = true;
    for (const std::string& folder : folders) {
        if (t.env.fs.sync_file_system(folder.empty() ? "." : folder))
            continue;
        t.log.write('!', "Can't flush new files to the disk: " +
                             platform::file_failure(t.env.fs, "sync", folder).message());
        synced = false;
    }
    return synced;
}

void take_copy_back(Tracker& t, const std::string& copy) {
    if (!copy.empty() && !t.env.fs.remove(copy))
        t.log.write('!', "Can't erase " + copy);
}

void report_removal(Tracker& t, const PendingRemoval& r, bool removed) {
    AsMessage as(t, r.path);
    if (removed) {
        t.log.write('#', r.done_line);
        return;
    }
    t.log.write('!', r.failure_line);
    take_copy_back(t, r.copy);
}

// Neither the copies nor anything else of the batch may be on the disk:
// the originals stay, and a MOVE's copy goes so the next run moves once.
void keep_original(Tracker& t, const PendingRemoval& r) {
    AsMessage as(t, r.path);
    take_copy_back(t, r.copy);
    t.log.write('!', r.copy.empty() ? "Message kept: the files carrying it could not be flushed"
                                    : "Can't move message");
}

}  // namespace

void note_new_file(Tracker& t, const std::string& folder) {
    std::vector<std::string>& folders = t.durable_batch.folders;
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
        folders.push_back(folder);
}

void note_written_file(Tracker& t, const std::string& path) {
    const platform::PathParts parts = platform::split_path(path);
    note_new_file(t, parts.drive + parts.directory);
}

void remove_when_durable(Tracker& t, PendingRemoval removal) {
    t.durable_batch.removals.push_back(std::move(removal));
}

namespace {

// Waits for the originals being removed and logs how each went.
void finish_removals_under_way(Tracker& t) {
    RemovalsUnderWay under_way = std::exchange(t.durable_batch.under_way, RemovalsUnderWay{});
    if (!under_way.pending)
        return;
    const std::vector<bool> removed = under_way.pending->wait();
    for (size_t i = 0; i < under_way.removals.size(); ++i)
        report_removal(t, under_way.removals[i], removed[i]);
}

// Makes the batch durable and starts removing its originals, one batch
// under way at a time.
void start_flush(Tracker& t) {
    finish_removals_under_way(t);
    const std::vector<std::string> folders = std::exchange(t.durable_batch.folders, {});
    std::vector<PendingRemoval> removals = std::exchange(t.durable_batch.removals, {});
    if (!sync_folders(t, folders)) {
        for (const PendingRemoval& r : removals)
            keep_original(t, r);
        return;
    }
    if (removals.empty())
        return;
    std::vector<std::string> originals;
    originals.reserve(removals.size());
    for (const PendingRemoval& r : removals)
        originals.push_back(r.path);
    t.durable_batch.under_way.pending = t.env.fs.start_removing(std::move(originals));
    t.durable_batch.under_way.removals = std::move(removals);
}

}  // namespace

void flush_full_durable_batch(Tracker& t) {
    if (t.durable_batch.removals.size() >= kDurableBatchSize)
        start_flush(t);
}

void flush_durable_batch(Tracker& t) {
    start_flush(t);
    finish_removals_under_way(t);
}

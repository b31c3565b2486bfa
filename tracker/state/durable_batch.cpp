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

void flush_full_durable_batch(Tracker& t) {
    if (t.durable_batch.removals.size() >= kDurableBatchSize)
        flush_durable_batch(t);
}

void flush_durable_batch(Tracker& t) {
    DurableBatch batch = std::exchange(t.durable_batch, DurableBatch{});
    if (!sync_folders(t, batch.folders)) {
        for (const PendingRemoval& r : batch.removals)
            keep_original(t, r);
        return;
    }
    std::vector<std::string> originals;
    originals.reserve(batch.removals.size());
    for (const PendingRemoval& r : batch.removals)
        originals.push_back(r.path);
    const std::vector<bool> removed = t.env.fs.remove_each(originals);
    for (size_t i = 0; i < batch.removals.size(); ++i)
        report_removal(t, batch.removals[i], removed[i]);
}

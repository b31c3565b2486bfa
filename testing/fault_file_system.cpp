/*
 * Puts made-up failures between a test and the file system underneath. Most calls first meet the
 * stop check, then the fault armed for their operation, and go on to base() only if neither
 * strikes. open() wraps the base file in a FaultFile that asks the same FaultFileSystem, so
 * counts, space budget and stop are shared by the files it opened, and the FaultFileSystem must
 * outlive them. Separately, snapshots taken through base(), where they meet no fault, record what
 * is durable, so that a test can undo the rest.
 */
#include "testing/fault_file_system.h"

#include <algorithm>

namespace testkit {
namespace {

using platform::FileKind;
using platform::Result;
using platform::Status;

// Keeps the path it was opened under; the path filter and the durable record go by that name even
// after the file is renamed.
class FaultFile final : public File {
public:
    FaultFile(FaultFileSystem& fs, std::string path, std::unique_ptr<File> base)
        : fs_(fs), path_(std::move(path)), base_(std::move(base)) {}

    Result<size_t> read(void* buffer, size_t size) override {
        if (Status failed = fs_.refused_or_failing(FsOp::read, path_); !failed)
            return failed;
        return base_->read(buffer, size);
    }

    Status write(const void* data, size_t size) override {
        if (Status failed = fs_.change_refused_or_failing(FsOp::write, path_); !failed)
            return failed;
        // Asked only after the injected fault, so a write that fails on purpose uses up no space.
        const uint64_t fits = fs_.take_space(path_, size);
        if (fits < size) {
            // With 2 bytes left, a 4-byte write puts its first 2 on the disk and still answers
            // ENOSPC. The base's own answer is dropped because the write fails either way.
            if (fits > 0)
                base_->write(data, static_cast<size_t>(fits));
            return Status::failure(ENOSPC);
        }
        return base_->write(data, size);
    }

    // Seeking has no FsOp: it is not counted, and of the made-up failures only the stop can reach
    // it. The same holds for size(), lock_exclusively() and status().
    Status seek(uint64_t offset) override {
        if (Status stopped = fs_.refused(); !stopped)
            return stopped;
        return base_->seek(offset);
    }

    Result<uint64_t> size() override {
        if (Status stopped = fs_.refused(); !stopped)
            return stopped;
        return base_->size();
    }

    void may_have_changed() override { base_->may_have_changed(); }

    Status truncate(uint64_t size) override {
        if (Status failed = fs_.change_refused_or_failing(FsOp::truncate, path_); !failed)
            return failed;
        return base_->truncate(size);
    }

    Status flush() override {
        if (Status failed = fs_.change_refused_or_failing(FsOp::flush, path_); !failed)
            return failed;
        if (Status flushed = base_->flush(); !flushed)
            return flushed;
        // Reached only when the base has flushed; a failed flush leaves the durable record as it
        // was.
        fs_.note_flushed(path_);
        return {};
    }

    Status lock_exclusively() override {
        if (Status stopped = fs_.refused(); !stopped)
            return stopped;
        return base_->lock_exclusively();
    }

    Result<FileInfo> status() override {
        if (Status stopped = fs_.refused(); !stopped)
            return stopped;
        return base_->status();
    }

    // The file is closed underneath even when the close is to fail, as a
    // system closes the descriptor whatever close() reports.
    Status close() override {
        // A second close succeeds without counting as a call or reaching the base again.
        if (closed_)
            return {};
        closed_ = true;
        const Status stopped = fs_.refused();
        const Status closed = base_->close();
        // Counted even after the stop, unlike the other operations, where the stop answers first.
        // The injected error wins over the base's own, and that one over the stop's EIO.
        const Status injected = fs_.injected(FsOp::close, path_);
        if (!injected)
            return injected;
        return !closed ? closed : stopped;
    }

private:
    FaultFileSystem& fs_;
    std::string path_;
    std::unique_ptr<File> base_;
    bool closed_ = false;
};

}  // namespace

// Position 0 means that no fault is armed. The stop and the durable record are left alone.
void FaultFileSystem::clear_faults() {
    fail_at_.fill(0);
    space_left_.reset();
    path_filter_.clear();
    read_only_.clear();
}

void FaultFileSystem::fail_nth(FsOp op, int nth, int error) {
    const auto i = static_cast<size_t>(op);
    // Turns the relative count into an absolute one: after 3 calls, an nth of 2 arms call 5. There
    // is one slot for each operation, so arming again replaces the earlier fault.
    fail_at_[i] = calls_[i] + nth;
    fail_error_[i] = error;
}

Status FaultFileSystem::injected(FsOp op, const std::string& path) {
    // A call outside the filter is not even counted, so nth means the nth matching call.
    if (!path_filter_.empty() && path.find(path_filter_) == std::string::npos)
        return {};
    const auto i = static_cast<size_t>(op);
    ++calls_[i];
    // Testing for equality makes a fault strike once: with call 5 armed, call 6 passes again.
    if (fail_at_[i] == 0 || calls_[i] != fail_at_[i])
        return {};
    return Status::failure(fail_error_[i]);
}

uint64_t FaultFileSystem::take_space(const std::string& path, uint64_t size) {
    if (!space_left_ || (!path_filter_.empty() && path.find(path_filter_) == std::string::npos)) {
        return size;
    }
    const uint64_t fits = std::min(size, *space_left_);
    *space_left_ -= fits;
    return fits;
}

// Counts first and checks afterwards, so the change that reaches stop_at_ is itself refused. Once
// stopped, the count no longer moves.
Status FaultFileSystem::change_refused() {
    if (!stopped())
        ++changes_;
    return refused();
}

Status FaultFileSystem::refused() {
    return stopped() ? Status::failure(EIO) : Status();
}

Status FaultFileSystem::refused_or_failing(FsOp op, const std::string& path) {
    if (Status stopped = refused(); !stopped)
        return stopped;
    return injected(op, path);
}

// A change that meets an injected fault has already been counted, so it brings the stop nearer
// although nothing was written.
Status FaultFileSystem::change_refused_or_failing(FsOp op, const std::string& path) {
    if (Status stopped = change_refused(); !stopped)
        return stopped;
    return injected(op, path);
}

Result<std::unique_ptr<File>> FaultFileSystem::open(const std::string& path, OpenMode mode) {
    // Opening may create or empty a file; opening one that exists for
    // reading and writing changes nothing yet.
    if (Status stopped = creates(mode) ? change_refused() : refused(); !stopped)
        return stopped;
    if (Status failed = injected(FsOp::open, path); !failed)
        return failed;
    // Checked before the base is asked, so a denied open that would empty the file leaves it
    // whole.
    if (!read_only_.empty() && writes(mode) && path.find(read_only_) != std::string::npos)
        return Status::failure(EACCES);
    auto file = base().open(path, mode);
    if (!file)
        return file.status();
    return std::make_unique<FaultFile>(*this, path, std::move(file).value());
}

// The filter is matched against the new name, here and in rename(); a matching old name alone
// draws no fault.
Status FaultFileSystem::link(const std::string& from, const std::string& to) {
    if (Status failed = change_refused_or_failing(FsOp::link, to); !failed)
        return failed;
    return base().link(from, to);
}

Status FaultFileSystem::rename(const std::string& from, const std::string& to) {
    if (Status failed = change_refused_or_failing(FsOp::rename, to); !failed)
        return failed;
    return base().rename(from, to);
}

Status FaultFileSystem::remove(const std::string& path) {
    if (Status failed = change_refused_or_failing(FsOp::remove, path); !failed)
        return failed;
    return base().remove(path);
}

Status FaultFileSystem::make_directory(const std::string& path) {
    if (Status failed = change_refused_or_failing(FsOp::make_directory, path); !failed)
        return failed;
    return base().make_directory(path);
}

Result<FileInfo> FaultFileSystem::stat(const std::string& path) {
    if (Status failed = refused_or_failing(FsOp::stat, path); !failed)
        return failed;
    return base().stat(path);
}

// Shares its counter with stat(), so a fault armed for FsOp::stat strikes whichever of the two
// makes the nth call.
Result<FileInfo> FaultFileSystem::link_status(const std::string& path) {
    if (Status failed = refused_or_failing(FsOp::stat, path); !failed)
        return failed;
    return base().link_status(path);
}

Status FaultFileSystem::sync_file_system(const std::string& path) {
    if (Status failed = change_refused_or_failing(FsOp::sync, path); !failed)
        return failed;
    if (Status synced = base().sync_file_system(path); !synced)
        return synced;
    // One sync puts the whole file system on stable storage.
    if (durable_root_)
        durable_ = files_below_root();
    return {};
}

Result<std::vector<std::string>> FaultFileSystem::list_directory(const std::string& directory) {
    if (Status failed = refused_or_failing(FsOp::list, directory); !failed)
        return failed;
    return base().list_directory(directory);
}

Status FaultFileSystem::writable(const std::string& path) {
    if (!read_only_.empty() && path.find(read_only_) != std::string::npos)
        return Status::failure(EACCES);
    return base().writable(path);
}

namespace {

std::string joined(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

}  // namespace

// Walks the tree with a stack of folders, named relative to the root. What cannot be listed or
// read is left out silently, as is anything neither a directory nor a regular file.
std::map<std::string, std::string> FaultFileSystem::files_below_root() {
    std::map<std::string, std::string> files;
    std::vector<std::string> folders = {""};
    while (!folders.empty()) {
        const std::string folder = folders.back();
        folders.pop_back();
        const std::string where = joined(*durable_root_, folder);
        // With an empty root the first folder joins to an empty path, which has to be listed as
        // ".".
        const auto names = base().list_directory(where.empty() ? "." : where);
        if (!names)
            continue;
        for (const std::string& name : *names) {
            const std::string relative = joined(folder, name);
            const auto info = base().link_status(joined(*durable_root_, relative));
            if (!info)
                continue;
            if (info->kind == FileKind::directory)
                folders.push_back(relative);
            else if (info->kind == FileKind::regular)
                if (auto bytes = read_whole_file(base(), joined(*durable_root_, relative)))
                    files[relative] = std::move(*bytes);
        }
    }
    return files;
}

void FaultFileSystem::track_durability(std::string root) {
    durable_root_ = std::move(root);
    durable_ = files_below_root();
}

void FaultFileSystem::note_flushed(const std::string& path) {
    if (!durable_root_)
        return;
    std::string relative = path;
    // The slash keeps "rx/a" from passing as a path below "r".
    const std::string prefix = durable_root_->empty() ? "" : *durable_root_ + "/";
    if (relative.compare(0, prefix.size(), prefix) != 0)
        return;
    relative.erase(0, prefix.size());
    // Keys must look like those of files_below_root(): "./a" becomes "a". Under another key the
    // flushed file would count as never durable and be removed.
    while (relative.compare(0, 2, "./") == 0)
        relative.erase(0, 2);
    if (auto bytes = read_whole_file(base(), path))
        durable_[relative] = std::move(*bytes);
}

// Goes through base(), so it works after the stop too. The record goes by name and rename() does
// not move entries: a file renamed over a durable name gets that name's old bytes back unless a
// flush or sync followed.
void FaultFileSystem::lose_what_is_not_durable() {
    if (!durable_root_)
        return;
    for (const auto& [relative, bytes] : files_below_root()) {
        const std::string path = joined(*durable_root_, relative);
        const auto durable = durable_.find(relative);
        if (durable == durable_.end())
            base().remove(path);
        else if (durable->second != bytes)
            write_whole_file(base(), path, durable->second);
    }
}

}  // namespace testkit

// A file system for tests that fails on demand: the Nth call of an operation,
// or every write once a byte budget ("the disk") is used up, or everything
// from the Nth change to the disk on, as when the process is killed there.
// Everything else is passed to the file system underneath. A failure it
// makes up carries an error number as the system's would: EIO unless the
// test names another, ENOSPC for the full disk.
#ifndef VORELIN_TESTING_FAULT_FILE_SYSTEM_H
#define VORELIN_TESTING_FAULT_FILE_SYSTEM_H

#include <array>
#include <cerrno>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/file_system.h"
#include "testing/file_system_wrapper.h"

namespace testkit {

using platform::File;
using platform::FileInfo;
using platform::OpenMode;

enum class FsOp {
    open,
    read,
    write,
    truncate,
    flush,
    close,
    link,
    rename,
    remove,
    make_directory,
    stat,
    list,
    sync,
    count_
};

class FaultFileSystem final : public FileSystemWrapper {
public:
    explicit FaultFileSystem(platform::FileSystem& base) : FileSystemWrapper(base) {}

    // The `nth` call (counted from 1, from now on) of `op` fails with `error`.
    void fail_nth(FsOp op, int nth, int error = EIO);
    // Writes after `bytes` more bytes fail; the write that crosses the limit
    // puts only what fits on the disk, as a full disk does.
    void set_space_left(uint64_t bytes) { space_left_ = bytes; }
    // Only paths containing this text are subject to the faults above.
    void only_paths_containing(std::string text) { path_filter_ = std::move(text); }
    // Paths containing this text open for reading only, as a file without
    // write permission does (EACCES), whoever runs the test.
    void deny_writing(std::string text) { read_only_ = std::move(text); }
    int calls(FsOp op) const { return calls_[static_cast<size_t>(op)]; }
    // Drops the faults above that have not struck yet, the space left, the
    // path filter and the denied writing; the counts stay.
    void clear_faults();

    // From the `nth` change to the disk on (counted from 1, from now on),
    // nothing reaches the disk and every call fails: what is there is what
    // a process killed at that point leaves. Changes are the opens that
    // create or empty a file, writes, truncations, flushes, links, renames,
    // removals, new directories and syncs.
    void stop_at_change(int nth) { stop_at_ = changes_ + nth; }
    bool stopped() const { return stop_at_ != 0 && changes_ >= stop_at_; }
    // Changes to the disk counted so far (the stopping one included).
    int changes() const { return changes_; }

    // Keeps what the files below `root` hold once they are durable: now, at
    // every sync and, for a file, at its flush. `root` is joined with
    // relative names as the programs write them ("" is the current folder).
    void track_durability(std::string root);
    // The power fails: every file below the root goes back to what it held
    // when last durable, and one never durable goes. A removal stays done,
    // as a system may write a directory before the data of a new file.
    void lose_what_is_not_durable();

    platform::Result<std::unique_ptr<File>> open(const std::string& path, OpenMode mode) override;
    platform::Status link(const std::string& from, const std::string& to) override;
    platform::Status rename(const std::string& from, const std::string& to) override;
    platform::Status remove(const std::string& path) override;
    platform::Status make_directory(const std::string& path) override;
    platform::Result<FileInfo> stat(const std::string& path) override;
    platform::Result<FileInfo> link_status(const std::string& path) override;
    platform::Status sync_file_system(const std::string& path) override;
    platform::Result<std::vector<std::string>> list_directory(
        const std::string& directory) override;
    platform::Status writable(const std::string& path) override;
    // One by one, so that each removal meets the faults above.
    std::vector<platform::Status> remove_each(const std::vector<std::string>& paths) override {
        return platform::FileSystem::remove_each(paths);
    }
    // Its counts are kept for one thread.
    bool usable_from_any_thread() const override { return false; }

    // Counts the call of `op` on `path`; the failure it is to meet, if any.
    platform::Status injected(FsOp op, const std::string& path);
    // How many of `size` bytes a write may put on the disk; the write fails
    // with ENOSPC when that is fewer.
    uint64_t take_space(const std::string& path, uint64_t size);
    // Counts a change to the disk; EIO once the process is stopped, so that
    // the change is not made.
    platform::Status change_refused();
    // EIO once the process is stopped.
    platform::Status refused();
    // The first failure of refused() (or change_refused()) and injected().
    platform::Status refused_or_failing(FsOp op, const std::string& path);
    platform::Status change_refused_or_failing(FsOp op, const std::string& path);
    // A flushed file is durable whatever follows.
    void note_flushed(const std::string& path);

private:
    static constexpr size_t kOps = static_cast<size_t>(FsOp::count_);
    std::array<int, kOps> calls_{};
    std::array<int, kOps> fail_at_{};
    std::array<int, kOps> fail_error_{};
    std::optional<uint64_t> space_left_;
    std::string path_filter_;
    std::string read_only_;
    int changes_ = 0;
    int stop_at_ = 0;
    std::optional<std::string> durable_root_;
    std::map<std::string, std::string> durable_;  // path below the root -> bytes

    std::map<std::string, std::string> files_below_root();
};

}  // namespace testkit

#endif

// A file system for tests that fails on demand: the Nth call of an operation,
// or every write once a byte budget ("the disk") is used up. Everything else
// is passed to the file system underneath.
#ifndef VORELIN_PLATFORM_FAULT_FILE_SYSTEM_H
#define VORELIN_PLATFORM_FAULT_FILE_SYSTEM_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace platform {

enum class FsOp {
    open,
    read,
    write,
    flush,
    close,
    link,
    rename,
    remove,
    make_directory,
    stat,
    list,
    count_
};

class FaultFileSystem final : public FileSystem {
public:
    explicit FaultFileSystem(FileSystem& base) : base_(base) {}

    // The `nth` call (counted from 1, from now on) of `op` fails.
    void fail_nth(FsOp op, int nth);
    // Writes after `bytes` more bytes fail; the write that crosses the limit
    // puts only what fits on the disk, as a full disk does.
    void set_space_left(uint64_t bytes) { space_left_ = bytes; }
    // Only paths containing this text are subject to the faults above.
    void only_paths_containing(std::string text) { path_filter_ = std::move(text); }
    int calls(FsOp op) const { return calls_[static_cast<size_t>(op)]; }

    std::unique_ptr<File> open(const std::string& path, OpenMode mode) override;
    bool link(const std::string& from, const std::string& to) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool remove(const std::string& path) override;
    bool make_directory(const std::string& path) override;
    std::optional<FileInfo> stat(const std::string& path) override;
    std::optional<std::vector<std::string>> list_directory(const std::string& directory) override;

    // Counts the call of `op` on `path`; true when it is to fail.
    bool should_fail(FsOp op, const std::string& path);
    // How many of `size` bytes a write may put on the disk.
    uint64_t take_space(const std::string& path, uint64_t size);

private:
    static constexpr size_t kOps = static_cast<size_t>(FsOp::count_);
    FileSystem& base_;
    std::array<int, kOps> calls_{};
    std::array<int, kOps> fail_at_{};
    std::optional<uint64_t> space_left_;
    std::string path_filter_;
};

}  // namespace platform

#endif

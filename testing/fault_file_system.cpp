#include "testing/fault_file_system.h"

#include <algorithm>

namespace testkit {
namespace {

using platform::FileKind;

class FaultFile final : public File {
public:
    FaultFile(FaultFileSystem& fs, std::string path, std::unique_ptr<File> base)
        : fs_(fs), path_(std::move(path)), base_(std::move(base)) {}

    long read(void* buffer, size_t size) override {
        if (fs_.refused() || fs_.should_fail(FsOp::read, path_))
            return -1;
        const long n = base_->read(buffer, size);
        fs_.from_base(n >= 0);
        return n;
    }

    bool write(const void* data, size_t size) override {
        if (fs_.change_refused() || fs_.should_fail(FsOp::write, path_))
            return false;
        const uint64_t fits = fs_.take_space(path_, size);
        if (fits < size) {
            if (fits > 0)
                base_->write(data, static_cast<size_t>(fits));
            return false;
        }
        return fs_.from_base(base_->write(data, size));
    }

    bool seek(uint64_t offset) override {
        return !fs_.refused() && fs_.from_base(base_->seek(offset));
    }

    std::optional<uint64_t> size() override {
        if (fs_.refused())
            return std::nullopt;
        auto size = base_->size();
        fs_.from_base(size.has_value());
        return size;
    }

    void may_have_changed() override { base_->may_have_changed(); }

    bool truncate(uint64_t size) override {
        if (fs_.change_refused() || fs_.should_fail(FsOp::truncate, path_))
            return false;
        return fs_.from_base(base_->truncate(size));
    }

    bool flush() override {
        if (fs_.change_refused() || fs_.should_fail(FsOp::flush, path_))
            return false;
        if (!fs_.from_base(base_->flush()))
            return false;
        fs_.note_flushed(path_);
        return true;
    }

    bool lock_exclusively() override {
        return !fs_.refused() && fs_.from_base(base_->lock_exclusively());
    }

    std::optional<FileInfo> status() override {
        if (fs_.refused())
            return std::nullopt;
        auto info = base_->status();
        fs_.from_base(info.has_value());
        return info;
    }

    // The file is closed underneath even when the close is to fail, as a
    // system closes the descriptor whatever close() reports.
    bool close() override {
        if (closed_)
            return true;
        closed_ = true;
        const bool stopped = fs_.refused();
        const bool ok = fs_.from_base(base_->close()) && !stopped;
        return !fs_.should_fail(FsOp::close, path_) && ok;
    }

private:
    FaultFileSystem& fs_;
    std::string path_;
    std::unique_ptr<File> base_;
    bool closed_ = false;
};

}  // namespace

void FaultFileSystem::clear_faults() {
    fail_at_.fill(0);
    space_left_.reset();
    path_filter_.clear();
    read_only_.clear();
}

void FaultFileSystem::fail_nth(FsOp op, int nth, int error) {
    const auto i = static_cast<size_t>(op);
    fail_at_[i] = calls_[i] + nth;
    fail_error_[i] = error;
}

bool FaultFileSystem::should_fail(FsOp op, const std::string& path) {
    if (!path_filter_.empty() && path.find(path_filter_) == std::string::npos)
        return false;
    const auto i = static_cast<size_t>(op);
    ++calls_[i];
    if (fail_at_[i] == 0 || calls_[i] != fail_at_[i])
        return false;
    last_error_ = fail_error_[i];
    return true;
}

uint64_t FaultFileSystem::take_space(const std::string& path, uint64_t size) {
    if (!space_left_ || (!path_filter_.empty() && path.find(path_filter_) == std::string::npos)) {
        return size;
    }
    const uint64_t fits = std::min(size, *space_left_);
    *space_left_ -= fits;
    if (fits < size)
        last_error_ = ENOSPC;
    return fits;
}

bool FaultFileSystem::from_base(bool ok) {
    if (!ok)
        last_error_ = base().last_error();
    return ok;
}

bool FaultFileSystem::change_refused() {
    if (!stopped())
        ++changes_;
    return refused();
}

bool FaultFileSystem::refused() {
    if (!stopped())
        return false;
    last_error_ = EIO;
    return true;
}

std::unique_ptr<File> FaultFileSystem::open(const std::string& path, OpenMode mode) {
    // Opening may create or empty a file; opening one that exists for
    // reading and writing changes nothing yet.
    if (creates(mode) ? change_refused() : refused())
        return nullptr;
    if (should_fail(FsOp::open, path))
        return nullptr;
    if (!read_only_.empty() && writes(mode) && path.find(read_only_) != std::string::npos) {
        last_error_ = EACCES;
        return nullptr;
    }
    auto file = base().open(path, mode);
    if (!from_base(file != nullptr))
        return nullptr;
    return std::make_unique<FaultFile>(*this, path, std::move(file));
}

bool FaultFileSystem::link(const std::string& from, const std::string& to) {
    return !change_refused() && !should_fail(FsOp::link, to) && from_base(base().link(from, to));
}

bool FaultFileSystem::rename(const std::string& from, const std::string& to) {
    return !change_refused() && !should_fail(FsOp::rename, to) &&
           from_base(base().rename(from, to));
}

bool FaultFileSystem::remove(const std::string& path) {
    return !change_refused() && !should_fail(FsOp::remove, path) && from_base(base().remove(path));
}

bool FaultFileSystem::make_directory(const std::string& path) {
    return !change_refused() && !should_fail(FsOp::make_directory, path) &&
           from_base(base().make_directory(path));
}

std::optional<FileInfo> FaultFileSystem::stat(const std::string& path) {
    if (refused() || should_fail(FsOp::stat, path))
        return std::nullopt;
    auto info = base().stat(path);
    from_base(info.has_value());
    return info;
}

std::optional<FileInfo> FaultFileSystem::link_status(const std::string& path) {
    if (refused() || should_fail(FsOp::stat, path))
        return std::nullopt;
    auto info = base().link_status(path);
    from_base(info.has_value());
    return info;
}

bool FaultFileSystem::sync_file_system(const std::string& path) {
    if (change_refused() || should_fail(FsOp::sync, path) ||
        !from_base(base().sync_file_system(path)))
        return false;
    // One sync puts the whole file system on stable storage.
    if (durable_root_)
        durable_ = files_below_root();
    return true;
}

std::optional<std::vector<std::string>> FaultFileSystem::list_directory(
    const std::string& directory) {
    if (refused() || should_fail(FsOp::list, directory))
        return std::nullopt;
    auto names = base().list_directory(directory);
    from_base(names.has_value());
    return names;
}

bool FaultFileSystem::writable(const std::string& path) {
    if (!read_only_.empty() && path.find(read_only_) != std::string::npos) {
        last_error_ = EACCES;
        return false;
    }
    return from_base(base().writable(path));
}

namespace {

std::string joined(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

}  // namespace

std::map<std::string, std::string> FaultFileSystem::files_below_root() {
    std::map<std::string, std::string> files;
    std::vector<std::string> folders = {""};
    while (!folders.empty()) {
        const std::string folder = folders.back();
        folders.pop_back();
        const std::string where = joined(*durable_root_, folder);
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
    const std::string prefix = durable_root_->empty() ? "" : *durable_root_ + "/";
    if (relative.compare(0, prefix.size(), prefix) != 0)
        return;
    relative.erase(0, prefix.size());
    while (relative.compare(0, 2, "./") == 0)
        relative.erase(0, 2);
    if (auto bytes = read_whole_file(base(), path))
        durable_[relative] = std::move(*bytes);
}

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

/*
 * Carries a file from creation through writing and sealing to its final name, and cleans up after
 * any step that fails. Three members hold the state: file_ is set while the temporary is open,
 * sealed_ once it was flushed and closed without error, and exists_ while its name has to be
 * removed. Both ways of publishing seal first, and the destructor discards, so an early return
 * needs no cleanup of its own.
 */
#include "platform/staged_file.h"

#include <cerrno>

namespace platform {

StagedFile::StagedFile(FileSystem& fs, std::string temporary)
    : fs_(fs), temporary_(std::move(temporary)) {}

StagedFile::~StagedFile() {
    discard();
}

FileStatus StagedFile::failure(const Status& failed, const char* operation,
                               const std::string& to) const {
    return file_failure(failed, operation, temporary_, to);
}

FileStatus StagedFile::create() {
    auto created = fs_.open(temporary_, OpenMode::create_exclusive);
    if (!created)
        return failure(created.status(), "create");
    file_ = std::move(created).value();
    exists_ = true;
    return FileStatus{};
}

FileStatus StagedFile::write(std::string_view bytes) {
    // Before create() and after seal() there is no open file, so a write then answers EBADF
    // instead of reaching a null pointer.
    if (!file_ || sealed_)
        return FileStatus{"write", temporary_, "", EBADF};
    if (Status written = file_->write(bytes.data(), bytes.size()); !written)
        return failure(written, "write");
    return FileStatus{};
}

FileStatus StagedFile::seal() {
    if (sealed_)
        return FileStatus{};
    if (!file_)
        return FileStatus{"flush", temporary_, "", EBADF};
    // With the flush deferred, a default Status stands for success and only the close can still
    // fail.
    const Status flushed = flush_ ? file_->flush() : Status();
    FileStatus status = flushed ? FileStatus{} : failure(flushed, "flush");
    // Closed even after a failed flush: such a file is never used again.
    if (Status closed = file_->close(); !closed && status.ok())
        status = failure(closed, "close");
    // A close error is reported only when the flush went well, so the first failure wins. After a
    // failed seal file_ is empty and sealed_ false, so a later seal() answers EBADF and nothing
    // can be published.
    file_.reset();
    sealed_ = status.ok();
    return status;
}

FileStatus StagedFile::publish_as(const std::string& path) {
    FileStatus status = seal();
    if (!status.ok())
        return status;
    // A failed link leaves sealed_ and exists_ set, so the next call skips the sealing and only
    // tries its new name.
    if (Status linked = fs_.link(temporary_, path); !linked)
        return failure(linked, "link", path);
    // The file is published; a temporary name that cannot be dropped is only
    // a second name of it.
    discard();
    return FileStatus{};
}

FileStatus StagedFile::replace(const std::string& path) {
    FileStatus status = seal();
    if (!status.ok())
        return status;
    if (Status renamed = fs_.rename(temporary_, path); !renamed)
        return failure(renamed, "rename", path);
    // The rename took the temporary name away; with exists_ still set, the destructor would try to
    // remove that name.
    exists_ = false;
    return FileStatus{};
}

FileStatus StagedFile::discard() {
    if (file_) {
        file_->close();
        file_.reset();
    }
    // Set only by a successful exclusive create, so a file that already held the temporary name is
    // not removed here.
    if (!exists_)
        return FileStatus{};
    // On failure exists_ stays true, and a later discard(), at the latest the destructor's, tries
    // again.
    if (Status removed = fs_.remove(temporary_); !removed)
        return failure(removed, "remove");
    exists_ = false;
    return FileStatus{};
}

namespace {

// Writes `bytes` as a staged file, then hands it to `finish` (publish or
// replace); the temporary goes whatever happens.
template <typename Finish>
FileStatus stage_whole(FileSystem& fs, const std::string& temporary, std::string_view bytes,
                       Finish finish, Durability durability = Durability::flushed) {
    StagedFile file(fs, temporary);
    if (durability == Durability::synced_later)
        file.defer_flush();
    FileStatus status = file.create();
    if (status.ok())
        status = file.write(bytes);
    if (status.ok())
        status = finish(file);
    return status;
}

}  // namespace

FileStatus publish_file(FileSystem& fs, const std::string& temporary, const std::string& path,
                        std::string_view bytes, Durability durability) {
    return stage_whole(
        fs, temporary, bytes, [&](StagedFile& f) { return f.publish_as(path); }, durability);
}

FileStatus replace_file(FileSystem& fs, const std::string& temporary, const std::string& path,
                        std::string_view bytes) {
    return stage_whole(fs, temporary, bytes, [&](StagedFile& f) { return f.replace(path); });
}

}  // namespace platform

/*
 * Gathers encoded records in memory and writes them in blocks to a staged file, which replaces the
 * index only in finish. Call create first, then add for each record, then finish or abandon. Once
 * add has returned false the records of that block are gone, so the caller must abandon.
 */
#include "indextools/compiler/index_writer.h"

#include <cerrno>

namespace {

// Records are 8 bytes long, so a block is 65536 bytes.
constexpr size_t kBlockSize = 8192 * kIndexRecordSize;
constexpr char kStagingSuffix[] = "~new";

}  // namespace

IndexWriter::IndexWriter(platform::FileSystem& fs, std::string path)
    : fs_(fs), path_(std::move(path)) {
    block_.reserve(kBlockSize);
}

platform::FileStatus IndexWriter::create() {
    const auto old = fs_.stat(path_);
    if (old && old->is_directory)
        return platform::FileStatus{"replace", path_, "", EISDIR};
    const std::string temporary = path_ + kStagingSuffix;
    // Left by a run that was killed: the compiler holds the busy flag, so
    // no other run is writing it now.
    fs_.remove(temporary);
    file_.emplace(fs_, temporary);
    const platform::FileStatus status = file_->create();
    if (!status.ok())
        file_.reset();
    return status;
}

bool IndexWriter::add(const IndexRecord& record) {
    block_ += encode_index_record(record);
    return block_.size() < kBlockSize || write_block();
}

bool IndexWriter::finish() {
    // The last, partly filled block must be written before the replace. With no records at all an
    // empty index still takes the old one's place.
    if (!write_block() || !file_ || !file_->replace(path_).ok()) {
        abandon();
        return false;
    }
    file_.reset();
    return true;
}

void IndexWriter::abandon() {
    block_.clear();
    file_.reset();  // removes the temporary
}

bool IndexWriter::write_block() {
    const bool written = block_.empty() || (file_ && file_->write(block_).ok());
    // Cleared after a failure too, so a block is not tried twice.
    block_.clear();
    return written;
}

#include "indextools/compiler/index_writer.h"

namespace {

constexpr size_t kBlockSize = 8192 * kIndexRecordSize;

}  // namespace

IndexWriter::IndexWriter(std::unique_ptr<platform::File> file) : file_(std::move(file)) {
    block_.reserve(kBlockSize);
}

bool IndexWriter::add(const IndexRecord& record) {
    block_ += encode_index_record(record);
    return block_.size() < kBlockSize || write_block();
}

bool IndexWriter::finish() {
    const bool written = write_block();
    return file_->close() && written;
}

bool IndexWriter::write_block() {
    const bool written = block_.empty() || file_->write(block_.data(), block_.size());
    block_.clear();
    return written;
}

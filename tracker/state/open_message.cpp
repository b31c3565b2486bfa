#include "tracker/state/open_message.h"

#include <algorithm>

namespace {

constexpr size_t kReadChunk = 64 * 1024;

// Appends the file from where it stands to its end. False on a read error;
// what came before it stays in `bytes`.
bool read_to_end(platform::File& file, std::string& bytes) {
    char chunk[kReadChunk];
    for (;;) {
        const long got = file.read(chunk, sizeof chunk);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        bytes.append(chunk, static_cast<size_t>(got));
    }
}

}  // namespace

bool OpenMessage::open(platform::FileSystem& fs, const std::string& path) {
    std::unique_ptr<platform::File> file = fs.open(path, platform::OpenMode::read_write_regular);
    if (!file)
        return false;
    std::string bytes;
    readable_ = read_to_end(*file, bytes);
    header_known_ = readable_ || bytes.size() >= stored_message::kHeaderSize;

    const size_t header_size = std::min(bytes.size(), stored_message::kHeaderSize);
    header_on_disk_ = bytes.substr(0, header_size);
    header_ = decode_message_header(header_on_disk_);
    bytes.erase(0, header_size);
    after_header_ = std::move(bytes);
    body_size_ = std::min(after_header_.find('\0'), after_header_.size());
    file_ = std::move(file);
    return true;
}

bool OpenMessage::rewrite_header() {
    if (closed() || !header_known_)
        return false;
    std::string bytes = encode_message_header(header_);
    // Edits that change nothing, such as attribute masks that leave the
    // attributes as they were, cost no write.
    if (bytes == header_on_disk_)
        return true;
    if (!file_->seek(0) || !file_->write(bytes.data(), bytes.size()))
        return false;
    header_on_disk_ = std::move(bytes);
    return true;
}

std::optional<std::string_view> OpenMessage::body() const {
    if (closed() || !readable_)
        return std::nullopt;
    return body_as_read();
}

std::optional<std::string_view> OpenMessage::bytes_after_header() const {
    if (closed() || !readable_)
        return std::nullopt;
    return std::string_view(after_header_);
}

std::string_view OpenMessage::body_as_read() const {
    return std::string_view(after_header_).substr(0, body_size_);
}

std::optional<uint64_t> OpenMessage::size() {
    if (closed())
        return std::nullopt;
    return file_->size();
}

void OpenMessage::close() {
    if (closed())
        return;
    file_->close();
    file_.reset();
    // Only the header is needed once the file is gone.
    std::string().swap(after_header_);
    body_size_ = 0;
}

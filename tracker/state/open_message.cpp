#include "tracker/state/open_message.h"

#include <algorithm>
#include <cerrno>

namespace {

constexpr size_t kReadChunk = 64 * 1024;

}  // namespace

std::optional<std::string_view> MessageBytes::next() {
    if (left_ == 0)
        return std::string_view();
    if (position_ < kept_.size()) {
        const size_t length = static_cast<size_t>(
            std::min<uint64_t>(left_, kept_.size() - static_cast<size_t>(position_)));
        const std::string_view piece = kept_.substr(static_cast<size_t>(position_), length);
        position_ += length;
        left_ -= length;
        return piece;
    }
    piece_.resize(static_cast<size_t>(std::min<uint64_t>(left_, kReadChunk)));
    const platform::Result<size_t> got = file_->read_at(position_, piece_.data(), piece_.size());
    if (!got || *got == 0)
        return std::nullopt;  // an error, or the file has become shorter
    position_ += *got;
    left_ -= *got;
    return std::string_view(piece_.data(), *got);
}

std::optional<std::string> MessageBytes::rest() {
    std::string all;
    for (;;) {
        const std::optional<std::string_view> piece = next();
        if (!piece)
            return std::nullopt;
        if (piece->empty())
            return all;
        all.append(*piece);
    }
}

platform::Status OpenMessage::open(platform::FileSystem& fs, const std::string& path) {
    char chunk[kReadChunk];  // not zero-filled: every message is read through it
    platform::Result<size_t> got = size_t{0};
    auto file =
        fs.open_and_read(path, platform::OpenMode::read_write_regular, chunk, sizeof chunk, got);
    if (!file)
        return file.status();
    file_ = std::move(file);
    read_through(chunk, got);
    header_known_ = readable_ || header_on_disk_.size() >= stored_message::kHeaderSize;
    header_ = decode_message_header(header_on_disk_);
    return {};
}

void OpenMessage::read_through(char* chunk, const platform::Result<size_t>& first) {
    std::string header_bytes;
    std::string kept;
    uint64_t after_header = 0;
    uint64_t body_size = 0;
    bool nul_seen = false;
    uint64_t taken = 0;
    const auto take = [&](std::string_view piece) {
        if (taken == 0)
            kept.assign(piece);
        taken += piece.size();
        const size_t to_header =
            std::min(piece.size(), stored_message::kHeaderSize - header_bytes.size());
        header_bytes.append(piece.substr(0, to_header));
        piece.remove_prefix(to_header);
        if (!nul_seen) {
            const size_t nul = piece.find('\0');
            nul_seen = nul != std::string_view::npos;
            body_size += nul_seen ? nul : piece.size();
        }
        after_header += piece.size();
    };
    platform::Status read = first.status();
    if (first && *first > 0)
        take(std::string_view(chunk, *first));
    // A first read that did not fill the chunk took the whole file, as it
    // does for nearly every message. Else the rest is read, up to the size
    // the file has now.
    if (first && *first == kReadChunk) {
        const std::optional<uint64_t> size_now = file_->size();
        read = file_->seek(taken);
        while (read) {
            size_t wanted = kReadChunk;
            if (size_now) {
                if (taken >= *size_now)
                    break;
                wanted = static_cast<size_t>(std::min<uint64_t>(*size_now - taken, wanted));
            }
            const platform::Result<size_t> got = file_->read(chunk, wanted);
            if (!got) {
                read = got.status();
                break;
            }
            if (*got == 0)
                break;
            take(std::string_view(chunk, *got));
        }
    }
    readable_ = read.ok();
    read_failure_ = read;
    header_on_disk_ = std::move(header_bytes);
    after_header_size_ = after_header;
    body_size_ = body_size;
    kept_ = std::move(kept);
}

void OpenMessage::read_again() {
    if (closed())
        return;
    file_->may_have_changed();
    // The message is what the file holds now: a small one takes one read.
    char chunk[kReadChunk];
    const std::optional<uint64_t> size_now = file_->size();
    const size_t asked =
        size_now ? static_cast<size_t>(std::min<uint64_t>(*size_now, kReadChunk)) : kReadChunk;
    platform::Result<size_t> got = size_t{0};
    if (const platform::Status sought = file_->seek(0); !sought)
        got = sought;
    else if (asked > 0)
        got = file_->read(chunk, asked);
    read_through(chunk, got);
}

bool OpenMessage::same_as_on_disk() const {
    return !closed() && readable_ && header_on_disk_.size() == stored_message::kHeaderSize &&
           encode_message_header(header_) == header_on_disk_;
}

platform::Status OpenMessage::write_header() {
    return put_header(HeaderPut::always);
}

platform::Status OpenMessage::rewrite_header() {
    return put_header(HeaderPut::when_changed);
}

platform::Status OpenMessage::put_header(HeaderPut put) {
    if (closed())
        return platform::Status::failure(EBADF);
    if (!header_known_)
        return read_failure_;
    std::string bytes = encode_message_header(header_);
    if (put == HeaderPut::when_changed && bytes == header_on_disk_)
        return {};
    if (platform::Status written = file_->write_at(0, bytes.data(), bytes.size()); !written)
        return written;
    header_on_disk_ = std::move(bytes);
    return {};
}

MessageBytes OpenMessage::bytes_from_header(uint64_t length) const {
    return MessageBytes(file_.get(), kept_, stored_message::kHeaderSize, length);
}

std::optional<MessageBytes> OpenMessage::body_bytes() const {
    if (closed() || !readable_)
        return std::nullopt;
    return bytes_from_header(body_size_);
}

std::optional<MessageBytes> OpenMessage::all_bytes_after_header() const {
    if (closed() || !readable_)
        return std::nullopt;
    return bytes_from_header(after_header_size_);
}

std::optional<MessageBytes> OpenMessage::body_bytes_as_read() const {
    if (closed())
        return std::nullopt;
    return bytes_from_header(body_size_);
}

std::optional<std::string> OpenMessage::body() const {
    std::optional<MessageBytes> bytes = body_bytes();
    return bytes ? bytes->rest() : std::nullopt;
}

std::optional<std::string> OpenMessage::bytes_after_header() const {
    std::optional<MessageBytes> bytes = all_bytes_after_header();
    return bytes ? bytes->rest() : std::nullopt;
}

std::string OpenMessage::body_as_read() const {
    std::optional<MessageBytes> bytes = body_bytes_as_read();
    std::string text;
    while (bytes) {
        const std::optional<std::string_view> piece = bytes->next();
        if (!piece || piece->empty())
            break;
        text.append(*piece);
    }
    return text;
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
}

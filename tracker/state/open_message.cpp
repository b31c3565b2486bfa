/*
 * One pass over the open file fills the header, the kept first bytes and two lengths, and later
 * reads of the text are bounded by those lengths. The body and after-header calls hand out a
 * MessageBytes that starts behind the header, serves the kept bytes first and then reads the file
 * by position. Both header writes share one routine, which records what the disk now holds. A
 * MessageBytes views the kept bytes in place, so one made before read_again() or close() must not
 * be used afterwards.
 */
#include "tracker/state/open_message.h"

#include <algorithm>
#include <cerrno>

namespace {

constexpr size_t kReadChunk = 64 * 1024;

}  // namespace

std::optional<std::string_view> MessageBytes::next() {
    if (left_ == 0)
        return std::string_view();
    // With 65536 bytes kept, a body of 70000 bytes behind the 190 byte header gives a first piece
    // of 65346 from memory; the remaining 4654 then come from the file.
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
    // Bytes are still owed here, so a read of zero is a failure and not the end; taken as the end,
    // it would pass off a cut body as whole.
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
    auto file = fs.open(path, platform::OpenMode::read_write_regular);
    if (!file)
        return file.status();
    // Replaced only after the open succeeded, so a failure leaves the earlier message in place.
    file_ = std::move(file);
    read_through(Start::at_the_start);
    // A short file read without error counts as known, but after an error the full header must
    // have arrived.
    header_known_ = readable_ || header_on_disk_.size() >= stored_message::kHeaderSize;
    header_ = decode_message_header(header_on_disk_);
    return {};
}

void OpenMessage::read_through(Start start) {
    std::string header_bytes;
    std::string kept;
    uint64_t after_header = 0;
    uint64_t body_size = 0;
    bool nul_seen = false;
    // A failed seek skips the loop and leaves the message unreadable, with both lengths zero.
    platform::Status read = start == Start::at_the_start ? platform::Status() : file_->seek(0);
    // The message is what the file holds now: reading stops at that size,
    // so a small message takes a single read.
    const std::optional<uint64_t> size_now = file_->size();
    uint64_t taken = 0;
    char chunk[kReadChunk];  // not zero-filled: every message is read through it
    while (read) {
        size_t wanted = sizeof chunk;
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
        std::string_view piece(chunk, *got);
        // A short first read keeps less than a chunk; MessageBytes goes by the kept size, so the
        // rest comes from the file.
        if (taken == 0)
            kept.assign(piece);
        taken += piece.size();
        // The header may straddle reads; once it is complete this is zero and the whole piece
        // counts as text.
        const size_t to_header =
            std::min(piece.size(), stored_message::kHeaderSize - header_bytes.size());
        header_bytes.append(piece.substr(0, to_header));
        piece.remove_prefix(to_header);
        // For "Hi\r\0tail" after the header, body_size ends at 3 and after_header at 8.
        if (!nul_seen) {
            const size_t nul = piece.find('\0');
            nul_seen = nul != std::string_view::npos;
            body_size += nul_seen ? nul : piece.size();
        }
        after_header += piece.size();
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
    read_through(Start::anywhere);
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
    // Set only after the write succeeded, so that the next rewrite_header() tries a failed one
    // again.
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

// Leaves out the readable_ test of body_bytes(): after a read error body_size_ covers just the
// bytes that arrived.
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
    // A failed read ends the text just as the end does, and what was gathered so far is returned.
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

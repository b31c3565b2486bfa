#include "common/text_line_reader.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kReadBlock = 64 * 1024;
constexpr char kEndOfText = 0x1A;

// The first line feed, carriage return or end-of-file byte in [from, to),
// or `to`: everything before it goes into the line as it is.
size_t plain_run_end(const char* data, size_t from, size_t to) {
    for (const char special : {'\n', '\r', kEndOfText}) {
        if (const void* hit = std::memchr(data + from, special, to - from))
            to = static_cast<size_t>(static_cast<const char*>(hit) - data);
    }
    return to;
}

}  // namespace

std::unique_ptr<platform::File> open_text_file(platform::FileSystem& fs, const std::string& path,
                                               platform::OpenMode mode) {
    const auto info = fs.stat(path);
    if (!info || info->is_directory)
        return nullptr;
    return fs.open(path, mode);
}

TextLineReader::TextLineReader(platform::File& file) : file_(file), buffer_(kReadBlock) {}

int TextLineReader::peek() {
    if (at_ == end_) {
        if (ended_)
            return -1;
        const platform::Result<size_t> n = file_.read(buffer_.data(), buffer_.size());
        if (!n || *n == 0) {
            ended_ = true;
            return -1;
        }
        at_ = 0;
        end_ = *n;
    }
    return static_cast<unsigned char>(buffer_[at_]);
}

bool TextLineReader::next_line(std::string& line) {
    line.clear();
    while (line.size() < kTextLineMax && peek() >= 0) {
        // Ordinary bytes go over in one piece; nodelists are large.
        const size_t limit = std::min(end_, at_ + (kTextLineMax - line.size()));
        const size_t plain_end = plain_run_end(buffer_.data(), at_, limit);
        line.append(buffer_.data() + at_, plain_end - at_);
        at_ = plain_end;
        if (plain_end == limit)
            continue;

        const char c = buffer_[at_];
        if (c == kEndOfText) {
            ended_ = true;
            at_ = end_;
            break;
        }
        ++at_;
        if (c == '\r' && peek() == '\n')
            continue;  // the line feed that follows is the line end
        line.push_back(c);
        if (c == '\n')
            break;
    }
    return !line.empty();
}

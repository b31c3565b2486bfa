/*
 * Reads a text file in large blocks and hands it out line by line. peek() refills the buffer when
 * it is used up and shows the next byte without taking it, so next_line() can look past a carriage
 * return even when the line feed lies in the next block.
 */
#include "indextools/compiler/text_line_reader.h"

namespace {

constexpr size_t kReadBlock = 64 * 1024;
constexpr char kEndOfText = 0x1A;

}  // namespace

std::unique_ptr<platform::File> open_text_file(platform::FileSystem& fs, const std::string& path) {
    const auto info = fs.stat(path);
    // POSIX lets a directory be opened for reading and fails at the first read, so it is refused
    // here.
    if (!info || info->is_directory)
        return nullptr;
    return fs.open(path, platform::OpenMode::read);
}

TextLineReader::TextLineReader(platform::File& file) : file_(file), buffer_(kReadBlock) {}

int TextLineReader::peek() {
    if (at_ == end_) {
        if (ended_)
            return -1;
        const long n = file_.read(buffer_.data(), buffer_.size());
        if (n <= 0) {
            ended_ = true;
            return -1;
        }
        at_ = 0;
        end_ = static_cast<size_t>(n);
    }
    // Through unsigned char, byte 0xFF becomes 255 and not the -1 that means the end.
    return static_cast<unsigned char>(buffer_[at_]);
}

bool TextLineReader::next_line(std::string& line) {
    line.clear();
    // A line that reaches the limit is returned as it stands, and the next call goes on with the
    // rest.
    while (line.size() < kTextLineMax) {
        const int c = peek();
        if (c < 0)
            break;
        if (c == kEndOfText) {
            ended_ = true;
            // Skipping what is left in the buffer, with ended_ set, makes the text end here for
            // later calls too.
            at_ = end_;
            break;
        }
        ++at_;
        if (c == '\r' && peek() == '\n')
            continue;  // the line feed that follows is the line end
        line.push_back(static_cast<char>(c));
        if (c == '\n')
            break;
    }
    return !line.empty();
}

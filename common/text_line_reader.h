// Control files and nodelists are read "as text": at most 254 characters at a
// time (the rest of a longer line comes as a further line), CR LF reads as a
// line end, and the DOS end-of-file byte 0x1A ends the text, as it does on
// the systems that write these files.
#ifndef VORELIN_COMMON_TEXT_LINE_READER_H
#define VORELIN_COMMON_TEXT_LINE_READER_H

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

inline constexpr size_t kTextLineMax = 254;

// Opens a file for reading as text; null when it is missing or a directory
// (a directory opens for reading here but is no text). A nodelist may come
// through a FIFO, so the plain mode waits for one; a caller that must never
// wait asks for a regular file.
std::unique_ptr<platform::File> open_text_file(platform::FileSystem& fs, const std::string& path,
                                               platform::OpenMode mode = platform::OpenMode::read);

class TextLineReader {
public:
    explicit TextLineReader(platform::File& file);

    // The next line, with its line feed when it had one; false at the end of
    // the text. A read error counts as the end.
    bool next_line(std::string& line);

private:
    // The byte at the read position without taking it; -1 at the end.
    int peek();

    platform::File& file_;
    std::vector<char> buffer_;
    size_t at_ = 0;
    size_t end_ = 0;
    bool ended_ = false;
};

#endif

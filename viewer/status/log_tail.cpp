/*
 * Reads the end of the log into one buffer, cuts it into lines, keeps those that begin with "! "
 * and finally drops the oldest beyond `count`.
 */
#include "viewer/status/log_tail.h"

#include <cstring>

namespace status {

std::optional<std::vector<std::string>> last_error_lines(platform::FileSystem& fs,
                                                         const std::string& path, size_t count,
                                                         std::string& problem) {
    const auto file = fs.open(path, platform::OpenMode::read_regular_followed);
    if (!file) {
        problem = file.status().text();
        return std::nullopt;
    }
    const platform::Result<uint64_t> size = file->size();
    if (!size) {
        problem = size.status().text();
        return std::nullopt;
    }
    // A log of 600 KiB is read from 344 KiB on, one of up to 256 KiB from its start.
    const uint64_t from = *size > kLogTailBytes ? *size - kLogTailBytes : 0;
    std::string tail(static_cast<size_t>(*size - from), '\0');
    size_t got = 0;
    while (got < tail.size()) {
        const platform::Result<size_t> n =
            file->read_at(from + got, tail.data() + got, tail.size() - got);
        if (!n) {
            problem = n.status().text();
            return std::nullopt;
        }
        // No bytes before the buffer is full means the file became shorter after its size was
        // taken; the resize below removes the unfilled rest.
        if (*n == 0)
            break;
        got += *n;
    }
    tail.resize(got);
    std::vector<std::string> lines;
    size_t at = 0;
    // A tail that starts inside a line leaves that line out.
    if (from > 0) {
        // Without any line end the whole tail is part of one line, and no line is returned.
        const size_t end = tail.find('\n');
        at = end == std::string::npos ? tail.size() : end + 1;
    }
    while (at < tail.size()) {
        size_t end = tail.find('\n', at);
        // The last line counts even when its line end is not there.
        if (end == std::string::npos)
            end = tail.size();
        std::string line = tail.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > 2 && line[0] == '!' && line[1] == ' ')
            lines.push_back(std::move(line));
        at = end + 1;
    }
    // With five lines found and a count of 3, the first two go.
    if (lines.size() > count)
        lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(count));
    return lines;
}

}  // namespace status

/*
 * Records how a file operation ended and puts it into words. file_failure() builds the record from
 * a failed Status, message() and failure_line() phrase it, and read_file() uses it to name the
 * step that failed.
 */
#include "platform/file_status.h"

#include <cerrno>
#include <cstring>

namespace platform {

bool FileStatus::name_taken() const {
    return error == EEXIST;
}

std::string FileStatus::reason() const {
    return std::strerror(error);
}

std::string FileStatus::message() const {
    if (ok())
        return "";
    std::string text = "cannot " + operation + " " + path;
    if (!to.empty())
        text += " to " + to;
    return text + ": " + reason();
}

std::string failure_line(std::string text, const FileStatus& status) {
    if (!status.ok())
        text += ": " + status.message();
    return text;
}

FileStatus file_failure(const Status& failure, std::string operation, std::string path,
                        std::string to) {
    // With 0 left in place, ok() would take the failure for a success.
    const int error = failure.error();
    return FileStatus{std::move(operation), std::move(path), std::move(to),
                      error != 0 ? error : EIO};
}

FileStatus read_file(FileSystem& fs, const std::string& path, std::string& bytes, OpenMode mode) {
    auto file = fs.open(path, mode);
    if (!file)
        return file_failure(file.status(), "open", path);
    // Cleared once the file is open, so a failed open leaves the caller's bytes alone, while a
    // failed read leaves those read so far.
    bytes.clear();
    char buffer[65536];
    for (;;) {
        const Result<size_t> n = file->read(buffer, sizeof buffer);
        if (!n)
            return file_failure(n.status(), "read", path);
        if (*n == 0)
            break;
        bytes.append(buffer, *n);
    }
    file->close();
    return {};
}

}  // namespace platform

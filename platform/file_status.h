// What became of one file operation: which operation, on which path, and the
// system's error number (0 when it went well), so that a caller can tell a
// name clash (EEXIST) from a full disk and say either in plain words.
#ifndef VORELIN_PLATFORM_FILE_STATUS_H
#define VORELIN_PLATFORM_FILE_STATUS_H

#include <string>

#include "platform/file_system.h"

namespace platform {

struct FileStatus {
    std::string operation;  // "create", "write", "flush", "close", "link", "rename", ...
    std::string path;
    std::string to;  // the new name of a link or rename; empty otherwise
    int error = 0;

    bool ok() const { return error == 0; }
    bool name_taken() const;  // EEXIST
    // The system's words for the error: "No space left on device".
    std::string reason() const;

    // "cannot write mail/x.tmp: No space left on device",
    // "cannot rename a~new to a: Is a directory"; empty when it went well.
    std::string message() const;
};

// A failure line: `text` as specified, then ": " and what failed and why
// ("Can't move message: cannot create out/x.tmp: Permission denied"); the
// text alone when the status is ok (the failure had no file behind it).
std::string failure_line(std::string text, const FileStatus& status);

// Reads the whole file `path` into `bytes`; the status of the step that
// failed ("open" or "read"), taken as it failed.
FileStatus read_file(FileSystem& fs, const std::string& path, std::string& bytes,
                     OpenMode mode = OpenMode::read_regular_followed);

// The status of the step `operation` on `path` that answered `failure`. Its
// error number is never 0: a failure that could not say why gives EIO.
FileStatus file_failure(const Status& failure, std::string operation, std::string path,
                        std::string to = "");

}  // namespace platform

#endif

// The files and folders a node's configuration and scripts name: does each
// exist, and may the run write where it writes? Only asks the file system;
// changes nothing.
#ifndef VORELIN_SETUP_PATH_CHECK_H
#define VORELIN_SETUP_PATH_CHECK_H

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "setup/finding.h"

// The folder part of a path built with macros that the path names as
// written: everything before the last separator ahead of its first '~'.
// Empty when no folder of it is literal.
std::string literal_folder(std::string_view path);

class PathCheck {
public:
    PathCheck(platform::FileSystem& fs, Findings& findings) : fs_(fs), findings_(findings) {}

    // Each reports at `where`, naming the path as `what` ("MOVE", "LogFile").
    // False when something was reported.

    // A folder the run makes, moves or removes files in.
    bool folder_to_write(const std::string& where, const std::string& what,
                         const std::string& folder);
    // A folder the run only reads from.
    bool folder_to_read(const std::string& where, const std::string& what,
                        const std::string& folder);
    // A file the run creates or appends to: its folder must take it, and a
    // file already there must be writable.
    bool file_to_write(const std::string& where, const std::string& what, const std::string& path);
    // A file the run reads; a missing one is reported as `severity`.
    bool file_to_read(const std::string& where, const std::string& what, const std::string& path,
                      Severity severity = Severity::error);

private:
    bool folder_exists(const std::string& where, const std::string& what,
                       const std::string& folder);

    platform::FileSystem& fs_;
    Findings& findings_;
};

// The folder that holds `path` ("." when it names none).
std::string folder_of(std::string_view path);

#endif

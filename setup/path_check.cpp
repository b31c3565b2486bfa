/*
 * Asks the file system about folders and files and turns a failed test into one finding. The tests
 * build on one another from the outside in: file_to_write first needs a folder that passes
 * folder_to_write, which in turn needs folder_exists. They return at the first problem, so the
 * reader of the findings sees the cause and not its follow-up errors.
 */
#include "setup/path_check.h"

#include "platform/path.h"

namespace {

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

}  // namespace

// In "out/~x/f.txt" the first '~' is at 4 and the last separator before it at 3, which gives
// "out/". "ab~x/f.txt" has no separator ahead of the '~' and gives an empty string. A path without
// '~' goes to folder_of, which answers "." when there is no folder part.
std::string literal_folder(std::string_view path) {
    const size_t tilde = path.find('~');
    if (tilde == std::string_view::npos)
        return folder_of(path);
    const size_t separator = path.substr(0, tilde).find_last_of("/\\");
    if (separator == std::string_view::npos)
        return "";
    // The + 1 keeps the separator, so "/~x" gives the root folder "/" and not an empty string.
    return std::string(path.substr(0, separator + 1));
}

std::string folder_of(std::string_view path) {
    const platform::PathParts parts = platform::split_path(path);
    return platform::directory_or_current(parts.drive + parts.directory);
}

bool PathCheck::folder_exists(const std::string& where, const std::string& what,
                              const std::string& folder) {
    const auto info = fs_.stat(folder);
    if (!info) {
        findings_.error(where, what + ": folder " + quoted(folder) + " does not exist");
        return false;
    }
    if (!info->is_directory) {
        findings_.error(where, what + ": " + quoted(folder) + " is not a folder");
        return false;
    }
    return true;
}

bool PathCheck::folder_to_write(const std::string& where, const std::string& what,
                                const std::string& folder) {
    if (!folder_exists(where, what, folder))
        return false;
    if (!fs_.writable(folder)) {
        findings_.error(where, what + ": folder " + quoted(folder) + " is not writable");
        return false;
    }
    return true;
}

bool PathCheck::folder_to_read(const std::string& where, const std::string& what,
                               const std::string& folder) {
    return folder_exists(where, what, folder);
}

bool PathCheck::file_to_write(const std::string& where, const std::string& what,
                              const std::string& path) {
    if (!folder_to_write(where, what, folder_of(path)))
        return false;
    const auto info = fs_.stat(path);
    // A missing file is no problem here: its folder has just been found writable, so the run can
    // create it.
    if (!info)
        return true;
    if (info->is_directory) {
        findings_.error(where, what + ": " + quoted(path) + " is a folder, not a file");
        return false;
    }
    if (!fs_.writable(path)) {
        findings_.error(where, what + ": file " + quoted(path) + " is not writable");
        return false;
    }
    return true;
}

bool PathCheck::file_to_read(const std::string& where, const std::string& what,
                             const std::string& path, Severity severity) {
    const auto info = fs_.stat(path);
    std::string problem;
    // The folder test comes before the open because on POSIX systems a folder can be opened for
    // reading.
    if (!info)
        problem = what + ": file " + quoted(path) + " does not exist";
    else if (info->is_directory)
        problem = what + ": " + quoted(path) + " is a folder, not a file";
    else if (!fs_.open(path, platform::OpenMode::read))
        problem = what + ": file " + quoted(path) + " cannot be read";
    if (problem.empty())
        return true;
    // The severity applies to each of the three problems, not just to a missing file.
    if (severity == Severity::error)
        findings_.error(where, problem);
    else
        findings_.warning(where, problem);
    return false;
}

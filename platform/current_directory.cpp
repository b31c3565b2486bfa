/*
 * Asks the system for the current directory and uses it to make relative paths absolute, by text
 * alone and without checking that they exist.
 */
#include "platform/current_directory.h"

#include <errno.h>
#include <unistd.h>

#include <vector>

#include "platform/path.h"

namespace platform {

std::string current_directory() {
    std::vector<char> buffer(256);
    // ERANGE means that the buffer is too small, so it doubles (256, 512, 1024) until the path
    // fits.
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return "";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string absolute_path(const std::string& path) {
    if (!path.empty() && path.front() == '/')
        return path;
    const std::string here = current_directory();
    if (here.empty())
        return path;
    std::string relative = path;
    // Repeated prefixes go too, so "././a" becomes "a"; ".." parts are kept.
    while (relative.size() >= 2 && relative[0] == '.' && relative[1] == '/')
        relative.erase(0, 2);
    return join_path(here, relative);
}

}  // namespace platform

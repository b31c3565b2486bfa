// A folder held in memory, the current one of its MemoryFileSystem, with
// the helpers a test uses to put files in place and read them back.
// Nothing touches the disk, so a test needs neither a temporary directory
// nor a change of folder.
#ifndef VORELIN_TESTING_MEMORY_FOLDER_H
#define VORELIN_TESTING_MEMORY_FOLDER_H

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "testing/memory_file_system.h"

namespace testkit {

class MemoryFolder {
public:
    // The file system the folder's files are in.
    platform::FileSystem& file_system() const { return fs; }
    // The folder, as the programs name it.
    std::string str() const { return "."; }
    // The path the programs use for a file of the folder: the name itself,
    // the folder being the current one.
    std::string file(const std::string& name) const { return name; }

    // Puts a file (and the folders above it) in place. A file that is there
    // is rewritten in place, as another program writing it would: who has it
    // open sees the new bytes.
    void write(const std::string& name, const std::string& data) const {
        if (!exists(name)) {
            fs.add_file(name, data);
            return;
        }
        auto file = fs.open(name, platform::OpenMode::create_truncate);
        if (!file || !file->write(data.data(), data.size()) || !file->close())
            throw std::runtime_error("cannot rewrite " + name);
    }
    // Adds bytes at the end of a file, as another program appending does.
    void append(const std::string& name, const std::string& data) const {
        auto file = fs.open(name, platform::OpenMode::append);
        if (!file || !file->write(data.data(), data.size()) || !file->close())
            throw std::runtime_error("cannot append to " + name);
    }
    // The bytes of a file; empty when there is none.
    std::string read(const std::string& name) const { return fs.contents(name).value_or(""); }
    bool exists(const std::string& name) const { return fs.stat(name).has_value(); }
    bool is_directory(const std::string& name) const {
        const auto info = fs.stat(name);
        return info && info->is_directory;
    }
    void remove(const std::string& name) { fs.remove(name); }
    // Removes a folder and everything in it.
    void remove_tree(const std::string& folder) {
        for (const std::string& name : names_in(folder)) {
            const std::string path = folder + "/" + name;
            if (is_directory(path))
                remove_tree(path);
            else
                fs.remove(path);
        }
        fs.remove(folder);
    }
    // The names in a folder, sorted.
    std::vector<std::string> names_in(const std::string& folder) const {
        std::vector<std::string> names =
            fs.list_directory(folder).value_or(std::vector<std::string>{});
        std::sort(names.begin(), names.end());
        return names;
    }

    // Mutable, as a folder on the disk is to a test that only holds its name.
    mutable MemoryFileSystem fs;
};

}  // namespace testkit

#endif

// A file system that hands every call to the one underneath. A test double
// derives from it and overrides only the calls it changes, so that a call
// added to FileSystem reaches the file system below every double without
// each of them learning it.
#ifndef VORELIN_TESTING_FILE_SYSTEM_WRAPPER_H
#define VORELIN_TESTING_FILE_SYSTEM_WRAPPER_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace testkit {

class FileSystemWrapper : public platform::FileSystem {
public:
    explicit FileSystemWrapper(platform::FileSystem& base) : base_(base) {}
    // A wrapper given another wrapper wraps it: a copy would quietly skip
    // whatever the other one does (its faults, its counts).
    FileSystemWrapper(const FileSystemWrapper&) = delete;
    FileSystemWrapper& operator=(const FileSystemWrapper&) = delete;

    platform::FileSystem& base() const { return base_; }

    platform::Result<std::unique_ptr<platform::File>> open(const std::string& path,
                                                           platform::OpenMode mode) override {
        return base_.open(path, mode);
    }
    platform::Status link(const std::string& from, const std::string& to) override {
        return base_.link(from, to);
    }
    platform::Status rename(const std::string& from, const std::string& to) override {
        return base_.rename(from, to);
    }
    platform::Status remove(const std::string& path) override { return base_.remove(path); }
    std::vector<platform::Status> remove_each(const std::vector<std::string>& paths) override {
        return base_.remove_each(paths);
    }
    platform::Status make_directory(const std::string& path) override {
        return base_.make_directory(path);
    }
    platform::Result<platform::FileInfo> stat(const std::string& path) override {
        return base_.stat(path);
    }
    platform::Result<platform::FileInfo> link_status(const std::string& path) override {
        return base_.link_status(path);
    }
    platform::Result<std::string> real_path(const std::string& path) override {
        return base_.real_path(path);
    }
    platform::Status sync_file_system(const std::string& path) override {
        return base_.sync_file_system(path);
    }
    platform::Result<std::vector<std::string>> list_directory(
        const std::string& directory) override {
        return base_.list_directory(directory);
    }
    platform::Status writable(const std::string& path) override { return base_.writable(path); }
    bool usable_from_any_thread() const override { return base_.usable_from_any_thread(); }

private:
    platform::FileSystem& base_;
};

}  // namespace testkit

#endif

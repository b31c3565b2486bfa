// An open file over a string in memory, so that the readers and the index
// writer can be tested on exact bytes without a disk.
#ifndef VORELIN_TESTING_STRING_FILE_H
#define VORELIN_TESTING_STRING_FILE_H

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/file_system.h"

namespace testkit {

class StringFile final : public platform::File {
public:
    // Reads come from `bytes`, writes are appended to it. `read_size` caps
    // each read, to cut the text at chosen places.
    explicit StringFile(std::string& bytes, size_t read_size = 1 << 20)
        : bytes_(bytes), read_size_(read_size) {}

    platform::Result<size_t> read(void* buffer, size_t size) override {
        const size_t n = std::min({size, read_size_, bytes_.size() - at_});
        std::memcpy(buffer, bytes_.data() + at_, n);
        at_ += n;
        return n;
    }
    platform::Status write(const void* data, size_t size) override {
        bytes_.append(static_cast<const char*>(data), size);
        ++writes;
        return {};
    }
    platform::Status seek(uint64_t offset) override {
        at_ = static_cast<size_t>(offset);
        return {};
    }
    platform::Result<uint64_t> size() override { return uint64_t{bytes_.size()}; }
    platform::Status truncate(uint64_t size) override {
        bytes_.resize(static_cast<size_t>(size));
        return {};
    }
    platform::Status flush() override { return {}; }
    platform::Status close() override { return {}; }
    platform::Status lock_exclusively() override { return {}; }
    platform::Result<platform::FileInfo> status() override {
        platform::FileInfo info;
        info.size = bytes_.size();
        return info;
    }

    int writes = 0;

private:
    std::string& bytes_;
    size_t read_size_;
    size_t at_ = 0;
};

}  // namespace testkit

#endif

#include "setup/file_set_replacement.h"

namespace {

struct Slot {
    const FileImage& image;
    std::string new_path;
    std::string old_path;
    bool new_written = false;  // new_path is ours and still there
    bool old_kept = false;     // old_path is a second name of the old file
    bool moved = false;        // the new file stands under the real name
};

class FileSetReplacement {
public:
    FileSetReplacement(platform::FileSystem& fs, const std::vector<FileImage>& images) : fs_(fs) {
        for (const FileImage& image : images)
            slots_.push_back({image, image.name + kNewSuffix, image.name + kOldSuffix});
    }

    Replacement run() {
        if (write_new_files() && keep_old_files() && move_new_files()) {
            result_.replaced = true;
            drop_old_names();
        } else {
            roll_back();
        }
        return std::move(result_);
    }

private:
    void fail(const std::string& text) { result_.messages.push_back(text); }

    // A name left by an interrupted run is not ours to overwrite.
    void fail_to_create(const std::string& path, const char* what) {
        if (fs_.stat(path))
            fail(path + " exists, left by an interrupted run; remove it and try again");
        else
            fail(std::string("cannot ") + what + " " + path);
    }

    bool write_new_file(Slot& slot) {
        auto file = fs_.open(slot.new_path, platform::OpenMode::create_exclusive);
        if (!file) {
            fail_to_create(slot.new_path, "create");
            return false;
        }
        slot.new_written = true;
        const std::string& bytes = slot.image.bytes;
        const bool written = file->write(bytes.data(), bytes.size()) && file->flush();
        const bool closed = file->close();
        if (!written || !closed) {
            fail("cannot write " + slot.new_path);
            return false;
        }
        return true;
    }

    bool write_new_files() {
        for (Slot& slot : slots_) {
            if (!write_new_file(slot))
                return false;
        }
        return true;
    }

    // The link is tried first: only when it fails and the name is not there
    // either is there no old file to put back.
    bool keep_old_files() {
        for (Slot& slot : slots_) {
            if (fs_.link(slot.image.name, slot.old_path)) {
                slot.old_kept = true;
                continue;
            }
            const auto old = fs_.stat(slot.image.name);
            if (!old)
                continue;
            if (old->is_directory)
                fail(slot.image.name + " is a directory");
            else
                fail_to_create(slot.old_path, "keep the old file as");
            return false;
        }
        return true;
    }

    bool move_new_files() {
        for (Slot& slot : slots_) {
            if (!fs_.rename(slot.new_path, slot.image.name)) {
                fail("cannot rename " + slot.new_path + " to " + slot.image.name);
                return false;
            }
            slot.new_written = false;
            slot.moved = true;
        }
        return true;
    }

    void put_back(Slot& slot) {
        if (slot.old_kept) {
            if (fs_.rename(slot.old_path, slot.image.name)) {
                slot.old_kept = false;
            } else {
                result_.old_files_intact = false;
                fail("cannot put back " + slot.image.name + "; the old file is " + slot.old_path);
            }
        } else if (!fs_.remove(slot.image.name)) {
            result_.old_files_intact = false;
            fail("cannot remove the new " + slot.image.name);
        }
    }

    void roll_back() {
        for (Slot& slot : slots_) {
            if (slot.moved)
                put_back(slot);
            if (slot.new_written && !fs_.remove(slot.new_path))
                fail("cannot remove " + slot.new_path);
            // An old name not needed for putting back is only a second name.
            if (slot.old_kept && !slot.moved && !fs_.remove(slot.old_path))
                fail("cannot remove " + slot.old_path);
        }
    }

    void drop_old_names() {
        for (Slot& slot : slots_) {
            if (slot.old_kept && !fs_.remove(slot.old_path))
                fail("the new files are in place, but " + slot.old_path + " could not be removed");
        }
    }

    platform::FileSystem& fs_;
    std::vector<Slot> slots_;
    Replacement result_;
};

}  // namespace

Replacement replace_files(platform::FileSystem& fs, const std::vector<FileImage>& images) {
    return FileSetReplacement(fs, images).run();
}

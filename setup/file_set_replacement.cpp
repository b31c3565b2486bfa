/*
 * Replaces the files in three passes over one list of slots: write every new file, link every old
 * one under a second name, then rename the new files into place. A pass stops at its first
 * failure, and the next one does not start. Each slot's flags record how far that file got, and
 * roll_back() works from them alone, so a flag must be set as soon as its step has succeeded.
 * Messages gather in result_, which run() moves out at the end: one object serves one run.
 */
#include "setup/file_set_replacement.h"

#include <memory>

#include "platform/staged_file.h"

namespace {

// The image is held by reference, so the caller's vector must outlive the slots and stay unchanged
// while they are in use.
struct Slot {
    const FileImage& image;
    std::unique_ptr<platform::StagedFile> new_file;  // staged under "<name>~new"
    std::string old_path;
    bool old_kept = false;  // old_path is a second name of the old file
    bool moved = false;     // the new file stands under the real name
};

class FileSetReplacement {
public:
    FileSetReplacement(platform::FileSystem& fs, const std::vector<FileImage>& images) : fs_(fs) {
        for (const FileImage& image : images) {
            slots_.push_back({image,
                              std::make_unique<platform::StagedFile>(fs, image.name + kNewSuffix),
                              image.name + kOldSuffix});
        }
    }

    Replacement run() {
        // The order protects the old files: no real name changes until all the new bytes are
        // written and the old files linked. A full disk therefore shows up while there is still
        // nothing to put back.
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
    void fail_to_create(const platform::FileStatus& status, const std::string& path,
                        const char* what) {
        if (status.name_taken())
            fail(path + " exists, left by an interrupted run; remove it and try again");
        else
            fail(std::string("cannot ") + what + " " + path + ": " + status.reason());
    }

    bool write_new_file(Slot& slot) {
        platform::StagedFile& file = *slot.new_file;
        const platform::FileStatus created = file.create();
        if (!created.ok()) {
            fail_to_create(created, file.temporary(), "create");
            return false;
        }
        platform::FileStatus status = file.write(slot.image.bytes);
        // Sealing is tried only after a good write, so `status` keeps the first failure. A partly
        // written file stays here for roll_back() to discard.
        if (status.ok())
            status = file.seal();
        if (!status.ok()) {
            fail("cannot write " + file.temporary() + ": " + status.reason());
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
            const platform::Status linked = fs_.link(slot.image.name, slot.old_path);
            if (linked) {
                slot.old_kept = true;
                continue;
            }
            const platform::FileStatus kept =
                platform::file_failure(linked, "link", slot.image.name, slot.old_path);
            const auto old = fs_.stat(slot.image.name);
            if (!old)
                continue;
            if (old->is_directory)
                fail(slot.image.name + " is a directory");
            else
                fail_to_create(kept, slot.old_path, "keep the old file as");
            return false;
        }
        return true;
    }

    // If the third of four renames fails, the first two slots have `moved` set and the others do
    // not. roll_back() then restores two names and only clears temporaries for the rest.
    bool move_new_files() {
        for (Slot& slot : slots_) {
            const platform::FileStatus moved = slot.new_file->replace(slot.image.name);
            if (!moved.ok()) {
                fail(moved.message());
                return false;
            }
            slot.moved = true;
        }
        return true;
    }

    void put_back(Slot& slot) {
        if (slot.old_kept) {
            // The rename restores the old file and uses up its second name in one step, hence the
            // cleared flag. If it fails, old_kept and moved both stay true, and roll_back() then
            // leaves the second name alone: it is the one the message points to.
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

    // Goes on through all slots even when one step fails, so that one stubborn file does not leave
    // the others half replaced.
    void roll_back() {
        for (Slot& slot : slots_) {
            if (slot.moved)
                put_back(slot);
            const platform::FileStatus discarded = slot.new_file->discard();
            if (!discarded.ok())
                fail(discarded.message());
            // An old name not needed for putting back is only a second name.
            if (slot.old_kept && !slot.moved && !fs_.remove(slot.old_path))
                fail("cannot remove " + slot.old_path);
        }
    }

    // A second name that stays behind adds a message but leaves `replaced` true, since the new
    // files already stand.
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

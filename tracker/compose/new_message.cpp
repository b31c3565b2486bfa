#include "tracker/compose/new_message.h"

#include <algorithm>
#include <cerrno>

#include "common/address.h"
#include "platform/byte_fields.h"
#include "platform/directory_search.h"
#include "platform/path.h"
#include "platform/regular_file.h"
#include "platform/staged_file.h"
#include "platform/staging_name.h"
#include "tracker/state/stale_temporaries.h"
#include "tracker/state/undo_notes.h"

namespace {

std::string message_name(uint16_t number) {
    return std::to_string(number) + ".msg";
}

// The leading decimal number of a found name, as the C conversion reads it.
long number_of(const std::string& name) {
    return decimal_value(platform::split_path(name).name);
}

// The highest message number among the names in `directory`.
uint16_t highest_in_directory(platform::FileSystem& fs, const std::string& directory) {
    uint16_t highest = 0;
    for (const std::string& name :
         platform::find_files(fs, platform::join_path(directory, "*.msg"))) {
        // Compared before it is cut to 16 bits: 70000 follows 5000 as 4464,
        // and a negative number never counts.
        const long n = number_of(name);
        if (n > highest)
            highest = static_cast<uint16_t>(n);
    }
    return highest;
}

}  // namespace

NewMessage open_new_message(const FilePublishing& publishing, bool use_lastread,
                            ComposeMemory& memory, const std::string& directory) {
    sweep_stale_temporaries(publishing.fs, publishing.log, publishing.swept, directory);
    NewMessage m(publishing, memory, directory);
    platform::FileSystem& fs = publishing.fs;
    m.lastread_path_ = platform::join_path(directory, kLastreadFile);
    m.keep_lastread_ = use_lastread;

    // Opened for reading and writing: one that cannot be written is not
    // honoured, and must be created anew when it is to be kept. A link or
    // anything else planted under its name is never read or written
    // through; the folder's own names then give the number.
    auto lastread = fs.open(m.lastread_path_, platform::OpenMode::read_write_regular);
    if (lastread) {
        unsigned char bytes[2] = {0, 0};
        if (lastread->read(bytes, 2) == size_t{2})
            m.highest_ = platform::get_u16(bytes);
        lastread->close();
    } else if (const std::optional<std::string> why =
                   platform::why_not_regular(fs, m.lastread_path_)) {
        publishing.log.write('!', "Can't use " + m.lastread_path_ + ": " + *why);
        if (m.keep_lastread_) {
            m.ok_ = false;
            return m;
        }
    } else if (m.keep_lastread_) {
        auto created = fs.open(m.lastread_path_, platform::OpenMode::append_regular);
        const platform::Status made = created ? created->close() : created.status();
        if (!made) {
            m.failure_ = platform::file_failure(made, "create", m.lastread_path_);
            publishing.log.write('!',
                                 "Can't create " + m.lastread_path_ + ".: " + m.failure_.reason());
            m.ok_ = false;
            return m;
        }
    }

    auto known = memory.highest_message_numbers.find(directory);
    if (known == memory.highest_message_numbers.end())
        known =
            memory.highest_message_numbers.emplace(directory, highest_in_directory(fs, directory))
                .first;
    m.highest_ = std::max(m.highest_, known->second);
    return m;
}

// Under a temporary name of our own that no *.msg mask matches.
platform::FileStatus NewMessage::create_file() {
    if (file_)
        return {};
    platform::FileSystem& fs = *fs_;
    platform::FileStatus created;
    for (int attempt = 0; attempt < 100; ++attempt) {
        file_ = std::make_unique<platform::StagedFile>(fs, temporary_name());
        file_->defer_flush();  // the run's durable batch syncs it
        created = file_->create();
        if (created.ok())
            return created;
        file_.reset();
        if (!created.name_taken())
            break;  // the directory is unusable
    }
    return created;
}

// Once a step has failed nothing more is written: the temporary file is gone.
platform::FileStatus NewMessage::write_out(std::string& text) {
    if (write_failed_)
        return failure_;
    if (const platform::FileStatus created = create_file(); !created.ok()) {
        write_failed_ = true;
        // Every temporary name taken is no fault of the directory's own.
        if (!created.name_taken())
            note_failure(created);
        return created;
    }
    if (const platform::FileStatus written = file_->write(text); !written.ok()) {
        note_failure(written);
        write_failed_ = true;
        file_->discard();
        return written;
    }
    text.clear();
    return {};
}

OutputDrain NewMessage::drain() {
    return [this](std::string& text) { return ok_ && write_out(text).ok(); };
}

std::optional<std::string> NewMessage::publish() {
    if (!ok_ || write_failed_)
        return std::nullopt;
    if (!write_out(content).ok())
        return std::nullopt;
    if (const platform::FileStatus sealed = file_->seal(); !sealed.ok()) {
        note_failure(sealed);
        file_->discard();
        return std::nullopt;
    }
    const std::optional<platform::FileInfo> staged = fs_->stat(file_->temporary());
    const std::optional<std::string> path = take_next_number(
        [&](const std::string& target) { return file_->publish_as(target); }, staged);
    if (!path)
        file_->discard();
    return path;
}

std::optional<std::string> NewMessage::link_existing(const std::string& source) {
    if (!ok_)
        return std::nullopt;
    platform::FileSystem& fs = *fs_;
    return take_next_number(
        [&](const std::string& target) {
            const platform::Status linked = fs.link(source, target);
            return linked ? platform::FileStatus{} : platform::file_failure(linked, "link", target);
        },
        fs.stat(source));
}

template <typename Place>
std::optional<std::string> NewMessage::take_next_number(
    Place place, const std::optional<platform::FileInfo>& placed_file) {
    platform::FileSystem& fs = *fs_;
    uint16_t number = static_cast<uint16_t>(highest_ + 1);
    bool searched_again = false;
    for (int tries = 0; tries < 65536; ++tries, ++number) {
        const std::string path = platform::join_path(directory_, message_name(number));
        // Known by which file it is, so that taking it back never removes
        // a message another writer placed under the number.
        if (placed_file)
            note_before_create(*batch_, path, *placed_file);
        const platform::FileStatus placed = place(path);
        if (placed.ok()) {
            note_new_file(*batch_, directory_);
            memory_->highest_message_numbers[directory_] = number;
            update_lastread(number);
            return path;
        }
        if (!placed.name_taken()) {
            // Not taken by someone else: the link itself fails.
            note_failure(placed);
            return std::nullopt;
        }
        if (!searched_again) {
            // Another writer is at work in the folder: go on above its
            // highest message rather than one number at a time.
            searched_again = true;
            const uint16_t highest = highest_in_directory(fs, directory_);
            if (highest >= number)
                number = highest;
        }
    }
    note_failure(platform::FileStatus{"link", "", "", EEXIST});
    return std::nullopt;
}

// Told as the folder's: the temporary names are our own business.
void NewMessage::note_failure(const platform::FileStatus& status) {
    failure_ = platform::FileStatus{status.operation + " a new message in",
                                    platform::directory_or_current(directory_), "", status.error};
}

std::string NewMessage::temporary_name() {
    // Not taken from the serial counter: MSGID serials stay consecutive.
    return platform::join_path(directory_,
                               platform::staging_name(std::to_string(memory_->temporary_names++)));
}

void NewMessage::update_lastread(uint16_t number) {
    if (!keep_lastread_)
        return;
    auto file = fs_->open(lastread_path_, platform::OpenMode::read_write_regular);
    if (!file)
        return;
    unsigned char bytes[2];
    platform::put_u16(bytes, number);
    file->write(bytes, 2);  // only the first two bytes are ours
    file->close();
}

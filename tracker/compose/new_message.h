// A new stored message in a message directory. Its number is one above the
// highest found there (and above the directory's lastread high-water mark);
// the folder is searched once per run, later messages count on from there.
// Its bytes are composed in memory (or, for a large one, drained piece by
// piece into its temporary file) and published only when complete: written
// under a temporary name, then linked under the number in one step that
// fails if another process took that number meanwhile, in which case the
// folder is searched again and the number above its highest is tried. No
// reader ever sees half a message and no message is ever overwritten. The
// message reaches the disk with the run's durable batch (durable_batch.h).
#ifndef VORELIN_TRACKER_COMPOSE_NEW_MESSAGE_H
#define VORELIN_TRACKER_COMPOSE_NEW_MESSAGE_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/file_status.h"
#include "platform/staged_file.h"
#include "tracker/compose/compose_memory.h"
#include "tracker/state/file_publishing.h"
#include "tracker/state/output_drain.h"

inline constexpr char kLastreadFile[] = "lastread";

class NewMessage {
public:
    // False when the lastread file could neither be opened nor created
    // (logged); such a message cannot be published.
    bool ok() const { return ok_; }

    // Why the message could not be written, drained or published: the
    // platform's status of the step that failed, for the caller's own
    // failure line. Ok while nothing failed (or only a body was missing).
    const platform::FileStatus& failure() const { return failure_; }

    // The bytes of the message being composed: header, then text; the part
    // not yet drained.
    std::string content;

    // Takes `content` out of memory into the temporary file of the message;
    // false, with failure() set, when that failed (publish then fails too).
    OutputDrain drain();

    // Writes `content` as the directory's next message. Returns its path, or
    // nothing, with failure() set, when it could not be written.
    std::optional<std::string> publish();

    // Gives the existing file `source` the directory's next number as a
    // second name, for a message that goes on unchanged. Nothing, logging
    // nothing, when it cannot be linked there (another file system, a file
    // system without links): the caller then writes a copy.
    std::optional<std::string> link_existing(const std::string& source);

private:
    // Tries the directory's next numbers with `place` until one is free;
    // `place` answers the status of placing the message under a path.
    // `placed_file` is the file that `place` gives the name.
    template <typename Place>
    std::optional<std::string> take_next_number(
        Place place, const std::optional<platform::FileInfo>& placed_file);

    // Each step answers the status of what it did on the disk.
    platform::FileStatus create_file();
    platform::FileStatus write_out(std::string& text);

    friend NewMessage open_new_message(const FilePublishing& publishing, bool use_lastread,
                                       ComposeMemory& memory, const std::string& directory);
    NewMessage(const FilePublishing& publishing, ComposeMemory& memory, std::string directory)
        : fs_(&publishing.fs),
          batch_(&publishing.batch),
          memory_(&memory),
          directory_(std::move(directory)) {}

    std::string temporary_name();
    void update_lastread(uint16_t number);
    void note_failure(const platform::FileStatus& status);

    platform::FileSystem* fs_;
    DurableBatch* batch_;  // notes the published message
    ComposeMemory* memory_;
    std::string directory_;  // as given; empty is the current directory
    std::string lastread_path_;
    uint16_t highest_ = 0;  // from lastread and the directory's names
    bool ok_ = true;
    bool keep_lastread_ = false;
    std::unique_ptr<platform::StagedFile> file_;  // once created
    bool write_failed_ = false;
    platform::FileStatus failure_;
};

// Chooses where the next message of `directory` goes; see NewMessage.
// `use_lastread` keeps the directory's lastread file up to date.
NewMessage open_new_message(const FilePublishing& publishing, bool use_lastread,
                            ComposeMemory& memory, const std::string& directory);

#endif

// The stored message being processed, open for reading and writing while its
// scripts run. This is the only code that touches the message file: it holds
// the header in memory (with the edits scripts make), rewrites it on disk,
// serves the body and every byte after the header, the file size, and closes
// or removes the file.
//
// The file is read through once when it is opened, to take the header and
// learn where the body ends. Its first 64 KiB are kept, which is the whole
// of nearly every message; users read the rest again, in pieces, from the
// open file (MessageBytes), so that a message of any size is copied,
// searched and forwarded in little memory. The lengths found when the file
// was read hold: bytes another program appends later are not seen, and a
// file that has become shorter reads as a read error past the kept part.
// A program that the scripts start may change the file; `read_again()`
// then drops what was kept, so that every later user reads the file as the
// program left it. The header in memory stays as the scripts hold it.
//
// Read errors follow one rule. When a read fails while the file is taken
// up, what came before stays readable as `body_as_read()` (the analysis
// scans it), but the message counts as unreadable: `body()` and
// `bytes_after_header()` give nothing, and so does a later read that fails.
// Every user of them (INBODY, COPY, MOVE, FORWARD, the ~B macros and
// whatever is written from their templates) then logs kUnreadableMessage
// and does nothing; a hand-over counts as failed. No cut body is ever
// handed on, and DELETE keeps an unreadable message. The file size still
// serves, and so does the header when it was read whole before the error;
// a header cut short is never written back.
#ifndef VORELIN_TRACKER_STATE_OPEN_MESSAGE_H
#define VORELIN_TRACKER_STATE_OPEN_MESSAGE_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "formats/stored_message.h"
#include "platform/file_system.h"

// What every user of an unreadable message logs, at '!'.
inline constexpr char kUnreadableMessage[] = "Can't read message file";

// A stretch of the message file, read in pieces of at most 64 KiB; usable
// while the message stays open.
class MessageBytes {
public:
    // The next piece; empty at the end, nothing on a read error or when the
    // file ends early. A piece stays valid until the next call.
    std::optional<std::string_view> next();

    // Everything left, in one string; nothing on a read error.
    std::optional<std::string> rest();

private:
    friend class OpenMessage;
    MessageBytes(platform::File* file, std::string_view kept, uint64_t from, uint64_t length)
        : file_(file), kept_(kept), position_(from), left_(length) {}

    platform::File* file_;
    std::string_view kept_;  // the file's first bytes, as last read through
    uint64_t position_;
    uint64_t left_;
    std::string piece_;
};

class OpenMessage {
public:
    // No message: closed, with an empty header.
    OpenMessage() = default;

    // Opens `path` for reading and writing and reads it through once. Only a
    // regular file opens: a symbolic link, a FIFO or a device is refused at
    // once, never waited on. A file shorter than the header reads as far as
    // it goes, the rest of the header zero. The failure, leaving this object
    // as it was, when the file cannot be opened.
    platform::Status open(platform::FileSystem& fs, const std::string& path);

    // True once closed (by MOVE, DELETE or the end of processing), and for a
    // message that was never opened. The header stays in memory.
    bool closed() const { return file_ == nullptr; }

    // False when a read error cut the reading short: see the rule above.
    bool readable() const { return readable_; }
    // True when the file holds exactly what a copy of it would: read whole,
    // and no header edit waits to be written.
    bool same_as_on_disk() const;

    // The header as held in memory; scripts edit it here.
    StoredMessageHeader& header() { return header_; }
    const StoredMessageHeader& header() const { return header_; }

    // Writes the header in memory over the first 190 bytes of the file; the
    // rest of the file is left alone. The header edits of the scripts write
    // it every time, whatever the file seems to hold: another program may
    // have changed it since. A failure when closed (EBADF), when a read
    // error cut the header short (that error), or when not fully written.
    platform::Status write_header();
    // The same, but a header equal to the file's as last read or written is
    // not written again: for attribute masks that may change nothing.
    platform::Status rewrite_header();

    // Reads the file through again after another program may have changed
    // it: the bytes, the body's end and the header on disk are taken anew;
    // the header in memory is kept. Does nothing when closed.
    void read_again();

    // The bytes after the header up to the first NUL or the end of the file.
    // Nothing when closed or unreadable.
    std::optional<MessageBytes> body_bytes() const;

    // Every byte after the header to the end of the file, the NUL that ends
    // the body and whatever follows it included. Nothing when closed or
    // unreadable.
    std::optional<MessageBytes> all_bytes_after_header() const;

    // The body as far as it could be read, for the analysis of the message;
    // what is handed on comes from body_bytes() only. Nothing when closed.
    std::optional<MessageBytes> body_bytes_as_read() const;

    // The same, whole, in memory: for what needs the whole text at once.
    std::optional<std::string> body() const;
    std::optional<std::string> bytes_after_header() const;
    std::string body_as_read() const;

    // The size of the file in bytes, header included, as it is now (a header
    // rewrite lengthens a file shorter than the header). Nothing when closed
    // or when the system cannot tell.
    std::optional<uint64_t> size();

    // Closes the file; further calls do nothing.
    void close();

private:
    enum class HeaderPut { always, when_changed };

    // A file just opened stands at its start; one read before may not.
    enum class Start { at_the_start, anywhere };
    void read_through(Start start);
    platform::Status put_header(HeaderPut put);
    MessageBytes bytes_from_header(uint64_t length) const;

    std::unique_ptr<platform::File> file_;
    StoredMessageHeader header_;
    std::string header_on_disk_;      // the file's first bytes as last read or written
    std::string kept_;                // the file's first 64 KiB as read, header included
    uint64_t after_header_size_ = 0;  // as read, up to a read error
    uint64_t body_size_ = 0;          // of those, up to the first NUL
    bool readable_ = true;
    platform::Status read_failure_;  // why the last read through stopped short
    bool header_known_ = true;       // read whole, or the file ended within it
};

#endif

// The stored message being processed, open for reading and writing while its
// scripts run. This is the only code that touches the message file: it holds
// the header in memory (with the edits scripts make), rewrites it on disk,
// serves the body and every byte after the header, the file size, and closes
// or removes the file.
//
// The file is read once, whole, when it is opened; the body and the bytes
// after the header are served from that copy, so changes other programs
// make to the file later are not seen. Memory per message is its size.
//
// Read errors follow one rule. When a read fails while the file is taken
// up, what came before stays readable as `body_as_read()` (the analysis
// scans it), but the message counts as unreadable: `body()` and
// `bytes_after_header()` give nothing. Every user of them (INBODY, COPY,
// MOVE, FORWARD, the ~B macros and whatever is written from their templates)
// then logs kUnreadableMessage and does nothing; a hand-over counts as
// failed. No cut body is ever handed on, and DELETE keeps an unreadable
// message. The file size still serves, and so does the header when it was
// read whole before the error; a header cut short is never written back.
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

class OpenMessage {
public:
    // No message: closed, with an empty header.
    OpenMessage() = default;

    // Opens `path` for reading and writing and reads it whole. Only a regular
    // file opens: a symbolic link, a FIFO or a device is refused at once,
    // never waited on. A file shorter
    // than the header reads as far as it goes, the rest of the header zero.
    // False, leaving this object as it was, when the file cannot be opened.
    bool open(platform::FileSystem& fs, const std::string& path);

    // True once closed (by MOVE, DELETE or the end of processing), and for a
    // message that was never opened. The header stays in memory.
    bool closed() const { return file_ == nullptr; }

    // False when a read error cut the reading short: see the rule above.
    bool readable() const { return readable_; }

    // The header as held in memory; scripts edit it here.
    StoredMessageHeader& header() { return header_; }
    const StoredMessageHeader& header() const { return header_; }

    // Writes the header in memory over the first 190 bytes of the file; the
    // rest of the file is left alone, and a header equal to the file's is
    // not written again. False when closed, when a read error cut the header
    // short, or when not fully written.
    bool rewrite_header();

    // The bytes after the header up to the first NUL or the end of the file.
    // Nothing when closed or unreadable.
    std::optional<std::string_view> body() const;

    // Every byte after the header to the end of the file, the NUL that ends
    // the body and whatever follows it included. Nothing when closed or
    // unreadable.
    std::optional<std::string_view> bytes_after_header() const;

    // The body as far as it could be read, for the analysis of the message;
    // what is handed on comes from body() only.
    std::string_view body_as_read() const;

    // The size of the file in bytes, header included, as it is now (a header
    // rewrite lengthens a file shorter than the header). Nothing when closed
    // or when the system cannot tell.
    std::optional<uint64_t> size();

    // Closes the file; further calls do nothing.
    void close();

private:
    std::unique_ptr<platform::File> file_;
    StoredMessageHeader header_;
    std::string header_on_disk_;  // the file's first bytes as last read or written
    std::string after_header_;    // as read, up to a read error
    size_t body_size_ = 0;        // of after_header_, up to its first NUL
    bool readable_ = true;
    bool header_known_ = true;  // read whole, or the file ended within it
};

#endif

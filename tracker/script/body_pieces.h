// The message body read in the pieces INBODY searches: each runs up to and
// including the next line feed, or 254 bytes, whichever comes first. Bodies
// separate their lines with carriage returns, so a piece usually holds many
// lines, and a text across two pieces is not found.
#ifndef VORELIN_TRACKER_SCRIPT_BODY_PIECES_H
#define VORELIN_TRACKER_SCRIPT_BODY_PIECES_H

#include <cstddef>
#include <string>

#include "platform/file_system.h"

inline constexpr size_t kBodyPieceLimit = 254;

class BodyPieces {
public:
    // Reads `file` from where it stands.
    explicit BodyPieces(platform::File& file) : file_(file) {}

    // The next piece; false at the end of the file or on a read error.
    bool next(std::string& piece);
    bool failed() const { return failed_; }

private:
    bool fill();

    platform::File& file_;
    std::string buffer_;
    size_t position_ = 0;
    bool failed_ = false;
};

#endif

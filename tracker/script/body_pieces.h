// The message body in the pieces INBODY searches: each runs up to and
// including the next line feed, or 254 bytes, whichever comes first, as a
// line read with a 255-byte buffer. Bodies separate their lines with
// carriage returns, so a piece usually holds many lines, and a text across
// two pieces is not found.
#ifndef VORELIN_TRACKER_SCRIPT_BODY_PIECES_H
#define VORELIN_TRACKER_SCRIPT_BODY_PIECES_H

#include <cstddef>
#include <string_view>

inline constexpr size_t kBodyPieceLimit = 254;

class BodyPieces {
public:
    // Cuts `bytes` (every byte after the header) from its start.
    explicit BodyPieces(std::string_view bytes) : bytes_(bytes) {}

    // The next piece; false at the end.
    bool next(std::string_view& piece);

private:
    std::string_view bytes_;
};

#endif

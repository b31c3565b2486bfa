/*
 * Cuts one piece off the front of a view per call, copying no bytes.
 */
#include "tracker/script/body_pieces.h"

#include <algorithm>

bool BodyPieces::next(std::string_view& piece) {
    if (bytes_.empty())
        return false;
    const size_t line_feed = bytes_.substr(0, kBodyPieceLimit).find('\n');
    // For "ab\ncd" the find gives 2, a piece of 3.
    const size_t size = line_feed != std::string_view::npos
                            ? line_feed + 1
                            : std::min(bytes_.size(), kBodyPieceLimit);
    piece = bytes_.substr(0, size);
    bytes_.remove_prefix(size);
    return true;
}

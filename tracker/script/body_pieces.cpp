#include "tracker/script/body_pieces.h"

bool BodyPieces::fill() {
    if (failed_)
        return false;
    char chunk[4096];
    const long n = file_.read(chunk, sizeof chunk);
    if (n < 0)
        failed_ = true;
    if (n <= 0)
        return false;
    buffer_.assign(chunk, static_cast<size_t>(n));
    position_ = 0;
    return true;
}

bool BodyPieces::next(std::string& piece) {
    piece.clear();
    while (piece.size() < kBodyPieceLimit) {
        if (position_ == buffer_.size() && !fill())
            break;
        const char c = buffer_[position_++];
        piece += c;
        if (c == '\n')
            break;
    }
    return !piece.empty() && !failed_;
}

/*
 * Writes the encoded header at offset 0; without a file it returns false.
 */
#include "tracker/state/message_state.h"

bool MessageState::write_header_back() {
    if (!file)
        return false;
    const std::string bytes = encode_message_header(header);
    return file->seek(0) && file->write(bytes.data(), bytes.size());
}

/*
 * Decodes the two small files binkd keeps per node and finds them by the base name of an outbound
 * file. The decoders work on bytes alone and report bad input in their result: a hold without a
 * time carries a problem text, a short try file the cut flag. read_mailer_state reads each file on
 * its own, so either may be absent without touching the other.
 */
#include "viewer/mailer_state.h"

#include "viewer/viewed_file.h"

MailerHold decode_hold_file(std::string_view bytes) {
    MailerHold hold;
    size_t at = 0;
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t'))
        ++at;
    uint64_t value = 0;
    size_t digits = 0;
    for (; at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9'; ++at, ++digits) {
        // At most 18 digits are taken, leading zeros included, so value stays below 10^18 and
        // cannot overflow. What follows the digits, such as a line end, is ignored.
        if (digits == 18) {
            hold.problem = "the time is too long";
            return hold;
        }
        value = value * 10 + static_cast<uint64_t>(bytes[at] - '0');
    }
    if (digits == 0) {
        hold.problem = "no time in the file";
        return hold;
    }
    hold.until = static_cast<std::time_t>(value);
    return hold;
}

MailerTries decode_try_file(std::string_view bytes) {
    MailerTries tries;
    // The step through uint8_t keeps a byte of 0x80 and above from turning negative where char is
    // signed. The index is not checked, so the size must be tested first.
    const auto byte = [&](size_t i) {
        return static_cast<unsigned>(static_cast<uint8_t>(bytes[i]));
    };
    if (bytes.size() < 4) {
        tries.cut = true;
        return tries;
    }
    tries.good = byte(0) | (byte(1) << 8);
    tries.bad = byte(2) | (byte(3) << 8);
    // Four bytes are a whole record without an error text, so cut stays false.
    if (bytes.size() < 5)
        return tries;
    const size_t length = byte(4);
    const std::string_view text = bytes.substr(5);
    // With a length byte of 9 and only "oops" behind it, cut is set and the four bytes are kept;
    // bytes beyond the length are dropped.
    tries.cut = text.size() < length;
    tries.last_error = std::string(text.substr(0, length));
    return tries;
}

MailerState read_mailer_state(platform::FileSystem& fs, const std::string& base) {
    MailerState state;
    const ViewedFile hold = read_viewed_file(fs, base + ".hld");
    if (hold.bytes)
        state.hold = decode_hold_file(*hold.bytes);
    const ViewedFile tries = read_viewed_file(fs, base + ".try");
    if (tries.bytes)
        state.tries = decode_try_file(*tries.bytes);
    return state;
}

std::string mailer_base_of(const std::string& outbound_file) {
    const size_t slash = outbound_file.find_last_of('/');
    const size_t dot = outbound_file.find_last_of('.');
    // A dot before the last slash belongs to a directory: "out.d/01f4000a" has no extension and
    // comes back whole.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return outbound_file;
    return outbound_file.substr(0, dot);
}

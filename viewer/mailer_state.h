// What binkd keeps beside a node's outbound files: "<base>.hld" holds the
// node until a time (the decimal seconds since 1970, as text), "<base>.try"
// counts its good and bad sessions and keeps the last error (two 16-bit
// little-endian counts, a length byte, then the text). Shown so that a sysop
// sees why mail waits.
#ifndef VORELIN_VIEWER_MAILER_STATE_H
#define VORELIN_VIEWER_MAILER_STATE_H

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

struct MailerHold {
    std::optional<std::time_t> until;  // nothing when the file cannot be read as a time
    std::string problem;               // why not
};

struct MailerTries {
    unsigned good = 0;
    unsigned bad = 0;
    std::string last_error;
    bool cut = false;  // shorter than the format says
};

struct MailerState {
    std::optional<MailerHold> hold;    // nothing when there is no .hld
    std::optional<MailerTries> tries;  // nothing when there is no .try
};

MailerHold decode_hold_file(std::string_view bytes);
MailerTries decode_try_file(std::string_view bytes);

// `base` is the node's outbound name without extension ("out/01f4000a",
// "out/01f4000a.pnt/00000007"); the files are "<base>.hld" and "<base>.try".
MailerState read_mailer_state(platform::FileSystem& fs, const std::string& base);

// The node's base name of an outbound file: its path without extension.
std::string mailer_base_of(const std::string& outbound_file);

#endif

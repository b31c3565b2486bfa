// Everything the analysis of one stored message found out, filled before the
// first script line runs and read by every script command: the header in
// memory, the open message file, the control-line texts, the derived
// addresses and the flags.
#ifndef VORELIN_TRACKER_STATE_MESSAGE_STATE_H
#define VORELIN_TRACKER_STATE_MESSAGE_STATE_H

#include <cstdint>
#include <memory>
#include <string>

#include "formats/net_address.h"
#include "formats/stored_message.h"
#include "platform/file_system.h"

// The words a FLAGS control line may carry, as bits of MessageState::flags.
enum FlagsWord : uint16_t {
    kFlagZON = 1 << 0,
    kFlagDIR = 1 << 1,
    kFlagLOK = 1 << 2,
    kFlagKFS = 1 << 3,
    kFlagCFM = 1 << 4,
    kFlagXMA = 1 << 5,
    kFlagIMM = 1 << 6,
    kFlagTFS = 1 << 7,
    kFlagAS = 1 << 8,  // A/S
    kFlagHUB = 1 << 9,
};

struct MessageState {
    StoredMessageHeader header;
    // Open for reading and writing while the scripts run; null once closed.
    std::unique_ptr<platform::File> file;
    // Set once the file was closed by DELETE or MOVE, or at the end.
    bool message_closed = false;
    // A hand-over of this message (COPY, FORWARD, PACK, ...) failed in this
    // run: DELETE must then keep the file.
    bool hand_over_failed = false;

    std::string fmpt_text;
    std::string topt_text;
    std::string msgid_text;  // first word of the MSGID line
    std::string intl_dest_text;
    std::string intl_orig_text;
    std::string origin_text;       // derived
    std::string destination_text;  // derived
    NetAddress from_address;
    NetAddress to_address;
    NetAddress msgid_address;

    uint16_t uue_count = 0;
    bool no_text = true;
    bool has_via = false;
    bool duplicate = false;
    bool loop = false;
    uint16_t flags = 0;  // FlagsWord bits

    // Rewrites the 190 header bytes at the start of the open message file.
    bool write_header_back();
};

#endif

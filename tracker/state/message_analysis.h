// What the analysis of one stored message found out: the texts of its
// control lines, the derived addresses and the flags. Filled before the
// first script line runs and read by conditions and macros; apart from the
// zone actions, scripts do not change it.
#ifndef VORELIN_TRACKER_STATE_MESSAGE_ANALYSIS_H
#define VORELIN_TRACKER_STATE_MESSAGE_ANALYSIS_H

#include <cstdint>
#include <string>

#include "formats/net_address.h"

// The words a FLAGS control line may carry, as bits of MessageAnalysis::flags.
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

struct MessageAnalysis {
    std::string fmpt_text;
    std::string topt_text;
    std::string msgid_text;   // first word of the MSGID line
    std::string msgid_value;  // the whole MSGID after its name: address and serial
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
};

#endif

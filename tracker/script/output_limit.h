// What one message may make in one run. The language loops only through
// jumps, and a loop over actions that make new messages, packets, JAM
// postings or program starts floods the outbound long before the jump
// limit ends it; so these actions are counted per message.
#ifndef VORELIN_TRACKER_SCRIPT_OUTPUT_LIMIT_H
#define VORELIN_TRACKER_SCRIPT_OUTPUT_LIMIT_H

#include <cstdint>

#include "common/command_table.h"
#include "tracker/state/script_context.h"

// Far more than any real script makes of one message, and few enough that
// a looping script over a folder of mail ends within seconds.
inline constexpr uint32_t kOutputLimit = 100;

// True for the commands that make a new message (MOVE, COPY, MAKEMSG,
// FORWARD, BOUNCE), a packed message or packet (PACK, PACKPKT, MAKEPKT), a
// JAM posting or start a program.
bool makes_output(Command command);

// Counts one more of the message's outputs. False, after a '!' line, when
// the message has made its limit already: the command is not run, counts
// as a failed hand-over, and the script ends.
bool output_allowed(ScriptContext& ctx);

#endif

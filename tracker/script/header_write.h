// Putting the in-memory header of the message back into its file, for the
// actions that edit it. The header actions write at once, so an edit is on
// disk even when the script ends early.
#ifndef VORELIN_TRACKER_SCRIPT_HEADER_WRITE_H
#define VORELIN_TRACKER_SCRIPT_HEADER_WRITE_H

#include "tracker/state/script_context.h"

// Rewrites the first 190 bytes of the message file, also when the edit
// changed nothing in memory: a program the script started may have changed
// the file's header, and the edit puts the scripts' header back. A failure
// is logged at '!' and returned, so that the caller does not log the edit
// as done.
bool rewrite_message_header(ScriptContext& ctx);

#endif

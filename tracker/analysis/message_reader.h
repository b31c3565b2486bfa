// Takes up one stored message: opens the current message path for reading
// and writing, reads it, scans the body and derives everything the scripts
// test about the message.
#ifndef VORELIN_TRACKER_ANALYSIS_MESSAGE_READER_H
#define VORELIN_TRACKER_ANALYSIS_MESSAGE_READER_H

#include <string>

#include "platform/file_system.h"
#include "tracker/analysis/duplicate_check.h"
#include "tracker/state/config.h"
#include "tracker/state/log.h"
#include "tracker/state/message_state.h"

// Opens `path` (the message being processed) into message.file and fills message.analysis,
// both from a fresh start; the file stays open for the scripts. False, after
// logging why, when the entry is no stored message (message_file_kind.h)
// or the file cannot be opened ("Can't open this message"). A file
// that cannot be read to its end is analysed as far as it was read and
// logged as unreadable. Throws SeenMsgidsOutOfMemory (control_lines.h).
bool analyse_message(platform::FileSystem& fs, Log& log, const Config& config,
                     const std::string& path, SeenMsgids& seen, MessageState& message);

// Closes the message file unless a script action already did.
void close_message(MessageState& message);

#endif

// Where a file named in a message's subject lies, for ATTACH and
// DELETEATTACH. The subject of a message that came from elsewhere is the
// sender's text: its names are taken inside AttachDir only, so that a
// received file-attach can neither send nor erase any other file of the
// node. The sysop's own (Local) messages name files as they always did.
#ifndef VORELIN_TRACKER_STATE_ATTACH_NAME_H
#define VORELIN_TRACKER_STATE_ATTACH_NAME_H

#include <optional>
#include <string>

#include "formats/stored_message.h"
#include "platform/file_system.h"

bool is_local_message(const StoredMessageHeader& header);

// AttachDir joined with `word` (a full path as it stands), when that entry
// exists and, with every ".", ".." and symbolic link resolved, lies within
// AttachDir. Otherwise nothing, and `refusal` says why.
std::optional<std::string> confined_attach_path(platform::FileSystem& fs,
                                                const std::string& attach_dir,
                                                const std::string& word, std::string& refusal);

#endif

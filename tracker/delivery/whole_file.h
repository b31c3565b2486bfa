// Files of the outbound tree and the packet directory that a mailer or a
// tosser may pick up at any moment: they appear under their names whole,
// by way of a temporary name in the same directory (staging_name.h).
#ifndef VORELIN_TRACKER_DELIVERY_WHOLE_FILE_H
#define VORELIN_TRACKER_DELIVERY_WHOLE_FILE_H

#include <string>

#include "platform/file_status.h"
#include "platform/file_system.h"
#include "tracker/state/file_publishing.h"

// Writes `bytes` as the new file `path`; the status of the step that
// failed, leaving no file behind, when that name exists or any step fails.
// The file reaches stable storage with the run's durable batch: the caller
// notes it there. A folder not yet swept is first swept of the
// temporaries that stopped runs left (stale_temporaries.h).
platform::FileStatus publish_whole_file(const FilePublishing& p, const std::string& path,
                                        const std::string& bytes);

// Writes `bytes` over `path` in one rename; on failure `path` stands as it
// was.
platform::FileStatus replace_whole_file(const FilePublishing& p, const std::string& path,
                                        const std::string& bytes);

// Appends `text` to the file at `path`, made when missing, whole or not at
// all: when not all of it could be written (a full disk) the file is cut back
// to its old size, so that no half line is left for the next one to join,
// and a file made for it goes again (the mailer takes an empty flow file for
// a poll, an empty request file for a request of nothing). The status of the
// step that failed ("open", "write" or "close"), taken as it failed.
platform::FileStatus append_whole(platform::FileSystem& fs, const std::string& path,
                                  const std::string& text);

#endif

// Before the scan hands on any message of its folder: can the originals be
// removed there once their mail is carried elsewhere? Permission bits do
// not tell (an append-only or foreign folder, a read-only mount), so a file
// of this process is made and removed there. A folder that fails would have
// every run pack, post and start programs for the same messages again.
#ifndef VORELIN_TRACKER_RUN_SCAN_FOLDER_PROBE_H
#define VORELIN_TRACKER_RUN_SCAN_FOLDER_PROBE_H

#include <string>

#include "platform/file_status.h"
#include "platform/file_system.h"

// The status of making and removing a file of this process in `folder`
// ("" for the current folder); ok when both worked.
platform::FileStatus probe_scan_folder(platform::FileSystem& fs, const std::string& folder);

#endif

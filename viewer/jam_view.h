// A JAM message base for reading: the base header, every message header
// with its subfields by name and its text, the index and the lastread
// records. Named by any of its four files or by the path without extension.
#ifndef VORELIN_VIEWER_JAM_VIEW_H
#define VORELIN_VIEWER_JAM_VIEW_H

#include <string>

#include "platform/file_system.h"
#include "viewer/damage.h"
#include "viewer/report.h"

// "mail/echo" for "mail/echo.jhr", ".JDT" and the other three; any other
// path is taken as the base name itself.
std::string jam_base_name(const std::string& path);

Report view_jam_base(platform::FileSystem& fs, const std::string& base, Damage& damage);

#endif

// The binary configuration for reading: vorelin.cfg field by field, and the
// records of vorelin.aka, vorelin.msk and vorelin.dmn.
#ifndef VORELIN_VIEWER_CONFIG_VIEW_H
#define VORELIN_VIEWER_CONFIG_VIEW_H

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "viewer/damage.h"
#include "viewer/report.h"

enum class ConfigFileKind { config, aka, script_list, domains, none };

// By the extension of the name: .cfg, .aka, .msk, .dmn (any case).
ConfigFileKind config_file_kind(std::string_view path);

Report view_config_file(ConfigFileKind kind, std::string_view bytes, Damage& damage);

// The four files of a directory. A missing vorelin.cfg or vorelin.dmn is
// damage (the tracker stops without them); a missing .aka or .msk is only
// listed as absent.
Report view_config_directory(platform::FileSystem& fs, const std::string& directory,
                             Damage& damage);

#endif

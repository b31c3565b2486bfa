// The four binary files of the current directory read into a ConfigSet, the
// way the tracker reads them: a missing AKA, script or domain file is an
// empty list; vorelin.cfg must be there, signed and of format version 1.
#ifndef VORELIN_SETUP_INSTALLED_CONFIG_H
#define VORELIN_SETUP_INSTALLED_CONFIG_H

#include <string>

#include "platform/file_system.h"
#include "formats/config_set.h"

struct InstalledConfig {
    ConfigSet set;
    std::string error;  // empty when the set could be read
};

InstalledConfig read_installed_config(platform::FileSystem& fs);

#endif

// vorelincfg --check: everything a run of the tracker in this folder would
// trip over, found before mail arrives: the faults of the text
// configuration, the folders and files it names, every script of its list
// line by line, and the node index. Reads only; writes nothing, not even
// the busy flag.
#ifndef VORELIN_SETUP_NODE_CHECK_H
#define VORELIN_SETUP_NODE_CHECK_H

#include <string>

#include "platform/file_system.h"
#include "setup/conf_parser.h"
#include "setup/finding.h"

void check_node(platform::FileSystem& fs, const std::string& conf_file, const ConfParse& parse,
                Findings& findings);

#endif

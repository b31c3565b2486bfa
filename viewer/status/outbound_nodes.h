// The outbound trees that vorelin.dmn names, read as one entry per node:
// every netmail packet, every file a flow line still has to send (a
// packet or an attach) and every request, with its size, flavour and the
// time it was put there; the busy flags; binkd's .hld and .try of the node.
#ifndef VORELIN_VIEWER_STATUS_OUTBOUND_NODES_H
#define VORELIN_VIEWER_STATUS_OUTBOUND_NODES_H

#include <string>
#include <vector>

#include "formats/config_files.h"
#include "platform/file_system.h"
#include "viewer/status/status_model.h"

namespace status {

// The nodes with something waiting or a busy flag, in no set order (see
// finish_outbound). A tree that cannot be listed is noted in `notes`.
std::vector<NodeOutbound> read_outbound_nodes(platform::FileSystem& fs,
                                              const std::vector<DomainEntry>& domains,
                                              std::vector<std::string>& notes);

}  // namespace status

#endif

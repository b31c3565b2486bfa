// A node directory held in memory: the node's configuration and list files
// in a folder held in memory, plus a helper to read back the log.
#ifndef VORELIN_TESTING_MEMORY_NODE_H
#define VORELIN_TESTING_MEMORY_NODE_H

#include <string>
#include <vector>

#include "testing/memory_folder.h"
#include "testing/node_configuration.h"

namespace testkit {

class MemoryNode : public MemoryFolder, public NodeConfiguration {
public:
    MemoryNode() { fs.add_directory("netmail"); }

    // Writes vorelin.cfg, .aka, .msk, .dmn and .ndx from the configuration.
    void write_config_files() const {
        for (const auto& [name, bytes] : configuration_files())
            write(name, bytes);
    }

    // The log's lines as log_lines_of gives them.
    std::vector<std::string> log_lines() const { return log_lines_of(read(config.log_file)); }
};

}  // namespace testkit

#endif

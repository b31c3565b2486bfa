// A node directory for tests: a temporary directory holding the tracker's
// configuration and list files, written by the same encoders the tracker
// reads them with, plus helpers to read back the log.
#ifndef VORELIN_TESTS_SUPPORT_NODE_DIR_H
#define VORELIN_TESTS_SUPPORT_NODE_DIR_H

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "testing/node_configuration.h"
#include "tests/support/scoped_chdir.h"
#include "tests/support/temp_dir.h"

namespace testsupport {

class NodeDir : public TempDir, public testkit::NodeConfiguration {
public:
    NodeDir() { std::filesystem::create_directories(path() / "netmail"); }

    // The file system the node's files are in.
    platform::FileSystem& file_system() const { return platform::posix_file_system(); }

    // Writes vorelin.cfg, .aka, .msk, .dmn and .ndx from the configuration.
    void write_config_files() const {
        for (const auto& [name, bytes] : configuration_files())
            write(name, bytes);
    }

    // The log's lines as testkit::log_lines_of gives them.
    std::vector<std::string> log_lines() const {
        return testkit::log_lines_of(read(config.log_file));
    }
};

}  // namespace testsupport

#endif

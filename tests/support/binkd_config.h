// The configuration of one binkd node for tests: its outbound and inbound
// in `dir`, and one peer on the loopback interface.
#ifndef VORELIN_TESTS_SUPPORT_BINKD_CONFIG_H
#define VORELIN_TESTS_SUPPORT_BINKD_CONFIG_H

#include <string>

namespace testsupport {

inline std::string binkd_config(const std::string& dir, const std::string& address, int zone,
                                int port, const std::string& peer, int peer_port) {
    return "domain fidonet " + dir + "/outbound " + std::to_string(zone) +
           "\n"
           "address " +
           address +
           "@fidonet\n"
           "sysname \"Interop\"\nsysop \"Sysop\"\nlocation \"Here\"\n"
           "nodeinfo 115200,TCP,BINKP\n"
           "log " +
           dir +
           "/binkd.log\n"
           "loglevel 6\nconlog 0\ntry 1\n"
           "iport " +
           std::to_string(port) +
           "\n"
           "oport " +
           std::to_string(peer_port) +
           "\n"
           "inbound " +
           dir +
           "/inbound\n"
           "inbound-nonsecure " +
           dir +
           "/inbound\n"
           "node " +
           peer + "@fidonet 127.0.0.1:" + std::to_string(peer_port) + " -\n";
}

}  // namespace testsupport

#endif

// The configuration of the small node the tests lay out, on the disk or in
// memory: one main address in one domain, logging everything, its list
// files encoded by the same encoders the tracker reads them with, and the
// reading of its log that the tests compare.
#ifndef VORELIN_TESTING_NODE_CONFIGURATION_H
#define VORELIN_TESTING_NODE_CONFIGURATION_H

#include <string>
#include <utility>
#include <vector>

#include "formats/config_files.h"
#include "formats/node_index_file.h"

namespace testkit {

struct NodeConfiguration {
    NodeConfiguration() {
        config.scan_mask = "netmail/*.msg";
        config.log_file = "vorelin.log";
        config.main_address = "2:5020/100";
        config.log_mask = 0xFFFF;
        DomainEntry fidonet;
        fidonet.domain_name = "@fidonet";
        fidonet.outbound_dir = "outbound";
        fidonet.is_default = 1;
        fidonet.own_zone_plain = 1;
        fidonet.own_zone = 2;
        fidonet.zone_list = "1,2,3,4,5,6";
        domains.push_back(fidonet);
        index.push_back(IndexRecord{2, 5020, 100, 0});
    }

    // vorelin.cfg, .aka, .msk, .dmn and .ndx from the fields below, by name.
    std::vector<std::pair<std::string, std::string>> configuration_files() const {
        std::string aka, msk, dmn, ndx;
        for (const auto& a : akas)
            aka += encode_aka(a);
        for (const auto& s : scripts)
            msk += encode_mask(s);
        for (const auto& d : domains)
            dmn += encode_domain(d);
        for (const auto& r : index)
            ndx += encode_index_record(r);
        return {{"vorelin.cfg", encode_config_file(config)},
                {"vorelin.aka", aka},
                {"vorelin.msk", msk},
                {"vorelin.dmn", dmn},
                {"vorelin.ndx", ndx}};
    }

    ConfigRecord config;
    std::vector<AkaEntry> akas;
    std::vector<MaskEntry> scripts;
    std::vector<DomainEntry> domains;
    std::vector<IndexRecord> index;
};

// The lines of a log without their CR LF and without the level, date and
// time stamp: "! VRLN path text" becomes "! path text".
inline std::vector<std::string> log_lines_of(const std::string& log) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find("\r\n", start);
        if (end == std::string::npos)
            end = log.size();
        const std::string line = log.substr(start, end - start);
        const size_t tag = line.find(" VRLN ");
        lines.push_back(tag == std::string::npos ? line
                                                 : line.substr(0, 1) + " " + line.substr(tag + 6));
        start = end + 2;
    }
    return lines;
}

}  // namespace testkit

#endif

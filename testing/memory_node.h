// A node directory held in memory: the tracker's configuration and list
// files written by the same encoders the tracker reads them with, in a
// folder held in memory, plus a helper to read back the log.
#ifndef VORELIN_TESTING_MEMORY_NODE_H
#define VORELIN_TESTING_MEMORY_NODE_H

#include <string>
#include <vector>

#include "formats/config_files.h"
#include "formats/node_index_file.h"
#include "testing/memory_folder.h"

namespace testkit {

class MemoryNode : public MemoryFolder {
public:
    MemoryNode() {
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
        fs.add_directory("netmail");
    }

    // Writes vorelin.cfg, .aka, .msk, .dmn and .ndx from the fields below.
    void write_config_files() {
        write("vorelin.cfg", encode_config_file(config));
        std::string aka, msk, dmn, ndx;
        for (const auto& a : akas)
            aka += encode_aka(a);
        for (const auto& s : scripts)
            msk += encode_mask(s);
        for (const auto& d : domains)
            dmn += encode_domain(d);
        for (const auto& r : index)
            ndx += encode_index_record(r);
        write("vorelin.aka", aka);
        write("vorelin.msk", msk);
        write("vorelin.dmn", dmn);
        write("vorelin.ndx", ndx);
    }

    // The log's lines without their CR LF and without the level, date and
    // time stamp: "! VRLN path text" becomes "! path text".
    std::vector<std::string> log_lines() const {
        std::vector<std::string> lines;
        const std::string log = read(config.log_file);
        size_t start = 0;
        while (start < log.size()) {
            size_t end = log.find("\r\n", start);
            if (end == std::string::npos)
                end = log.size();
            const std::string line = log.substr(start, end - start);
            const size_t tag = line.find(" VRLN ");
            lines.push_back(
                tag == std::string::npos ? line : line.substr(0, 1) + " " + line.substr(tag + 6));
            start = end + 2;
        }
        return lines;
    }

    ConfigRecord config;
    std::vector<AkaEntry> akas;
    std::vector<MaskEntry> scripts;
    std::vector<DomainEntry> domains;
    std::vector<IndexRecord> index;
};

}  // namespace testkit

#endif

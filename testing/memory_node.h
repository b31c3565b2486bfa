// A node directory held in memory: the tracker's configuration and list
// files written by the same encoders the tracker reads them with, in a
// MemoryFileSystem whose current folder is the node, plus helpers to put
// files in place and to read back the log. Nothing touches the disk, so a
// test needs neither a temporary directory nor a change of folder.
#ifndef VORELIN_TESTING_MEMORY_NODE_H
#define VORELIN_TESTING_MEMORY_NODE_H

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/config_files.h"
#include "formats/node_index_file.h"
#include "testing/memory_file_system.h"

namespace testkit {

class MemoryNode {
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

    // The file system the node's files are in.
    platform::FileSystem& file_system() const { return fs; }
    // The node's folder, as the programs name it.
    std::string str() const { return "."; }
    // The path the programs use for a file of the node: the name itself,
    // the node being the current folder.
    std::string file(const std::string& name) const { return name; }

    // Puts a file (and the folders above it) in place. A file that is there
    // is rewritten in place, as another program writing it would: who has it
    // open sees the new bytes.
    void write(const std::string& name, const std::string& data) const {
        if (!exists(name)) {
            fs.add_file(name, data);
            return;
        }
        auto file = fs.open(name, platform::OpenMode::create_truncate);
        if (!file || !file->write(data.data(), data.size()) || !file->close())
            throw std::runtime_error("cannot rewrite " + name);
    }
    // The bytes of a file; empty when there is none.
    std::string read(const std::string& name) const { return fs.contents(name).value_or(""); }
    bool exists(const std::string& name) const { return fs.stat(name).has_value(); }
    bool is_directory(const std::string& name) const {
        const auto info = fs.stat(name);
        return info && info->is_directory;
    }
    void remove(const std::string& name) { fs.remove(name); }
    // Removes a folder and everything in it.
    void remove_tree(const std::string& folder) {
        for (const std::string& name : names_in(folder)) {
            const std::string path = folder + "/" + name;
            if (is_directory(path))
                remove_tree(path);
            else
                fs.remove(path);
        }
        fs.remove(folder);
    }
    // The names in a folder, sorted.
    std::vector<std::string> names_in(const std::string& folder) const {
        std::vector<std::string> names =
            fs.list_directory(folder).value_or(std::vector<std::string>{});
        std::sort(names.begin(), names.end());
        return names;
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

    // Mutable, as a folder on the disk is to a test that only holds its name.
    mutable MemoryFileSystem fs;
    ConfigRecord config;
    std::vector<AkaEntry> akas;
    std::vector<MaskEntry> scripts;
    std::vector<DomainEntry> domains;
    std::vector<IndexRecord> index;
};

}  // namespace testkit

#endif

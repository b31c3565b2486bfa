/*
 * Walks through a parsed configuration and collects what would hinder a run, without stopping at
 * the first finding. The faults of the text come first, then the current folder, the paths of the
 * record, the domains, the scripts and the node index, and findings are added in that order. Path
 * questions go through one PathCheck that reports into the same Findings, and each script that can
 * be read is handed on to check_script().
 */
#include "setup/node_check.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/directory_search.h"
#include "platform/path.h"
#include "setup/index_check.h"
#include "setup/path_check.h"
#include "setup/script_check.h"

namespace {

// Keeps references to its arguments, so they must outlive it. paths_ is built from the
// constructor's arguments, not from the other members.
class NodeChecker {
public:
    NodeChecker(platform::FileSystem& fs, const std::string& conf_file, const ConfParse& parse,
                Findings& findings)
        : fs_(fs),
          conf_file_(conf_file),
          parse_(parse),
          findings_(findings),
          paths_(fs, findings) {}

    void check() {
        for (const ConfFault& fault : parse_.faults)
            findings_.error(place(conf_file_, fault.line), fault.text);
        check_current_folder();
        check_record_paths();
        check_domains();
        check_scripts();
        check_node_index(fs_, findings_);
    }

private:
    std::string where(const char* keyword) const {
        const auto found = parse_.keyword_lines.find(keyword);
        return place(conf_file_, found == parse_.keyword_lines.end() ? 0 : found->second);
    }

    void check_current_folder() {
        if (!fs_.writable("."))
            findings_.error(conf_file_,
                            "the current folder is not writable: the tracker cannot take its "
                            "busy flag vorelin.bsy");
    }

    void check_record_paths() {
        const ConfigRecord& record = parse_.set.record;
        // The scanned messages are moved, deleted and replied to in their folder.
        if (!record.scan_mask.empty()) {
            // The mask itself is no folder, so the part that holds the messages is asked about.
            paths_.folder_to_write(where("ScanMask"), "ScanMask", folder_of(record.scan_mask));
            check_scanned_messages(record.scan_mask);
        }
        // With no level to write, the log is never opened.
        if (!record.log_file.empty() && record.log_mask != 0)
            paths_.file_to_write(where("LogFile"), "LogFile", record.log_file);
        if (!record.attach_dir.empty())
            paths_.folder_to_read(where("AttachDir"), "AttachDir", record.attach_dir);
        if (!record.packet_dir.empty())
            paths_.folder_to_write(where("PacketDir"), "PacketDir", record.packet_dir);
    }

    // Every run opens each message for reading and writing: one this user
    // cannot is never handled, run after run ("Can't open this message").
    void check_scanned_messages(const std::string& scan_mask) {
        std::vector<std::string> refused;
        const platform::PathParts parts = platform::split_path(scan_mask);
        for (const std::string& name : platform::find_files(fs_, scan_mask)) {
            // The search is taken to give bare names, so the drive and directory of the mask are
            // put in front again. The list of refused messages keeps the bare names, which are
            // shorter to read.
            const std::string path = parts.drive + parts.directory + name;
            const std::optional<platform::FileInfo> info = fs_.stat(path);
            if (!info || info->kind != platform::FileKind::regular)
                continue;  // a run leaves those alone and says so
            // A regular file, as just seen: opened to read only, it cannot wait.
            const bool readable = fs_.open(path, platform::OpenMode::read) != nullptr;
            // Both rights are needed, and a message lacking either is listed once.
            if (!readable || !fs_.writable(path))
                refused.push_back(name);
        }
        if (refused.empty())
            return;
        std::string names;
        // With seven refused messages the text gives the count 7, the first five names and then ",
        // ...". With exactly five, the names stand without the dots.
        for (size_t i = 0; i < refused.size() && i < kNamesShown; ++i)
            names += (i == 0 ? "" : ", ") + refused[i];
        if (refused.size() > kNamesShown)
            names += ", ...";
        findings_.error(where("ScanMask"), std::to_string(refused.size()) +
                                               (refused.size() == 1 ? " message" : " messages") +
                                               " that this user cannot read and write: " + names);
    }

    static constexpr size_t kNamesShown = 5;

    // The zone folders of the outbound are made when first needed, beside
    // the base path: that folder must take them.
    void check_domains() {
        // domain_lines runs parallel to the domains: entry i is the line that domain i was written
        // on. The parser must keep both lists the same length, since the index is not checked
        // here.
        for (size_t i = 0; i < parse_.set.domains.size(); ++i) {
            const std::string& outbound = parse_.set.domains[i].outbound_dir;
            const std::string at = place(conf_file_, parse_.domain_lines[i]);
            // An outbound "mail/out" that exists is asked about itself; if it does not exist yet,
            // "mail" is asked instead. For a plain "out" that is the current folder.
            if (fs_.stat(outbound))
                paths_.folder_to_write(at, "Domain outbound", outbound);
            else
                paths_.folder_to_write(at, "Domain outbound", folder_of(outbound));
        }
    }

    void check_scripts() {
        // script_lines pairs with the scripts by index, as domain_lines does with the domains.
        for (size_t i = 0; i < parse_.set.scripts.size(); ++i) {
            const std::string& file = parse_.set.scripts[i].script_file;
            const std::string at = place(conf_file_, parse_.script_lines[i]);
            // The file question has already reported its finding when it returns false, so the
            // script is passed over without a second one.
            if (!paths_.file_to_read(at, "Script", file))
                continue;
            const std::optional<std::string> source = platform::read_whole_file(fs_, file);
            if (source)
                check_script(paths_, findings_, file, *source);
        }
    }

    platform::FileSystem& fs_;
    const std::string& conf_file_;
    const ConfParse& parse_;
    Findings& findings_;
    PathCheck paths_;
};

}  // namespace

void check_node(platform::FileSystem& fs, const std::string& conf_file, const ConfParse& parse,
                Findings& findings) {
    // The checker is a temporary that lives until the end of this statement, which covers the
    // whole check.
    NodeChecker(fs, conf_file, parse, findings).check();
}

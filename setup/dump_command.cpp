/*
 * Prints the installed configuration as text and proves the text by reading it back.
 * dump_configuration loads the set, writes format_conf's output, parses that same text and passes
 * both sets to differences, which compares the record by keyword and the lists record by record.
 * What it finds goes to the error console and decides the exit code.
 */
#include "setup/dump_command.h"

#include "formats/config_files.h"
#include "setup/conf_keywords.h"
#include "setup/conf_parser.h"
#include "setup/conf_writer.h"
#include "setup/exit_codes.h"
#include "setup/installed_config.h"

namespace {

// Stands where a file name would in parse_conf's messages, in front of the line number.
constexpr char kTextFormName[] = "the text form";

bool same_aka(const AkaEntry& a, const AkaEntry& b) {
    return a.zone_text == b.zone_text && a.net_text == b.net_text &&
           a.address_text == b.address_text;
}

bool same_script(const MaskEntry& a, const MaskEntry& b) {
    return a.script_file == b.script_file;
}

bool same_domain(const DomainEntry& a, const DomainEntry& b) {
    return a.domain_name == b.domain_name && a.outbound_dir == b.outbound_dir &&
           a.is_default == b.is_default && a.own_zone_plain == b.own_zone_plain &&
           a.own_zone == b.own_zone && a.zone_list == b.zone_list;
}

template <typename Entry, typename Same, typename Label>
void list_differences(const char* file, const std::vector<Entry>& original,
                      const std::vector<Entry>& reread, Same same, Label label,
                      std::vector<std::string>& out) {
    // After a change in count the indexes may no longer pair the same records, so one line about
    // the count replaces the comparison.
    if (original.size() != reread.size()) {
        out.push_back(std::string(file) + ": " + std::to_string(original.size()) +
                      " records would become " + std::to_string(reread.size()));
        return;
    }
    for (size_t i = 0; i < original.size(); ++i) {
        if (!same(original[i], reread[i])) {
            // Records are numbered from 1, and the label shows the original entry, not the reread
            // one.
            out.push_back(std::string(file) + " record " + std::to_string(i + 1) + " (" +
                          label(original[i]) + ")");
        }
    }
}

}  // namespace

std::vector<std::string> differences(const ConfigSet& original, const ConfigSet& reread) {
    std::vector<std::string> out;
    for (const ConfKeyword& k : conf_keywords()) {
        // List keywords are left out here because they have no single field in the record; their
        // entries are compared below.
        if (is_record_field(k) && !same_field(k, original.record, reread.record))
            out.push_back(std::string(kConfigFile) + ": " + k.name);
    }
    list_differences(kAkaFile, original.akas, reread.akas, same_aka, format_aka, out);
    list_differences(
        kScriptListFile, original.scripts, reread.scripts, same_script,
        [](const MaskEntry& m) { return m.script_file; }, out);
    list_differences(kDomainFile, original.domains, reread.domains, same_domain, format_domain,
                     out);
    return out;
}

int dump_configuration(platform::Env env, platform::Console& errors) {
    const InstalledConfig installed = read_installed_config(env.fs);
    // Nothing is printed to the console when the binary files could not be read.
    if (!installed.error.empty()) {
        errors.write("vorelincfg: " + installed.error + "\n");
        return kExitBadConfiguration;
    }
    const std::string text = format_conf(installed.set);
    env.console.write(text);

    const ConfParse reread = parse_conf(kTextFormName, text);
    std::vector<std::string> problems = reread.errors;
    // The sets are compared only after a parse without errors; otherwise lines that failed to
    // parse would be reported a second time as differences.
    if (problems.empty())
        problems = differences(installed.set, reread.set);
    if (problems.empty())
        return kExitDone;
    errors.write("vorelincfg: the text form would not write back the same files:\n");
    for (const std::string& problem : problems)
        errors.write("  " + problem + "\n");
    return kExitBadConfiguration;
}

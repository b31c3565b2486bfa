/*
 * Turns a text configuration into binary files, or only reports on it. write_configuration reads
 * and parses the text once, then splits in two. With check_only the parse goes to report_check,
 * which returns before anything is encoded. Otherwise any parse error stops the run, and a parse
 * without errors is encoded in memory before replace_files gets the images as one set. The success
 * lines go to env.console and the rest to errors, with the exit code telling a caller which way
 * the run ended.
 */
#include "setup/write_command.h"

#include "setup/conf_parser.h"
#include "setup/exit_codes.h"
#include "setup/file_set_replacement.h"
#include "setup/finding.h"
#include "setup/node_check.h"

namespace {

std::string counted(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string summary(const ConfigSet& set) {
    return counted(set.akas.size(), "AKA", "AKAs") + ", " +
           counted(set.scripts.size(), "script", "scripts") + ", " +
           counted(set.domains.size(), "domain", "domains");
}

std::string file_names(const std::vector<FileImage>& images) {
    std::string names;
    for (const FileImage& image : images)
        names += (names.empty() ? "" : ", ") + image.name;
    return names;
}

// The check's findings on standard error, one a line; its verdict in the
// exit code: errors, warnings only, or nothing at all.
int report_check(platform::Env env, platform::Console& errors, const std::string& conf_file,
                 const ConfParse& parse) {
    Findings findings;
    check_node(env.fs, conf_file, parse, findings);
    for (const Finding& finding : findings.all())
        errors.write(format_finding(finding) + "\n");
    const size_t error_count = findings.count(Severity::error);
    const size_t warning_count = findings.count(Severity::warning);
    // These two severities alone decide the verdict, and both counts must be 0 for success.
    if (error_count == 0 && warning_count == 0) {
        env.console.write(conf_file + " is sound (" + summary(parse.set) + "); nothing written\n");
        return kExitDone;
    }
    errors.write("vorelincfg: " + conf_file + ": " + counted(error_count, "error", "errors") +
                 ", " + counted(warning_count, "warning", "warnings") + "; nothing written\n");
    // Errors outrank warnings: 1 error with 3 warnings gives kExitBadConfiguration, 0 errors with
    // 3 warnings gives kExitWarnings.
    return error_count > 0 ? kExitBadConfiguration : kExitWarnings;
}

}  // namespace

int write_configuration(platform::Env env, platform::Console& errors, const std::string& conf_file,
                        bool check_only) {
    const auto text = platform::read_whole_file(env.fs, conf_file);
    if (!text) {
        errors.write("vorelincfg: cannot read " + conf_file + "\n");
        return kExitBadConfiguration;
    }
    const ConfParse parse = parse_conf(conf_file, *text);
    // This stands before the test of parse.errors so that a file with parse errors still reaches
    // check_node.
    if (check_only)
        return report_check(env, errors, conf_file, parse);
    if (!parse.errors.empty()) {
        for (const std::string& error : parse.errors)
            errors.write(error + "\n");
        errors.write("vorelincfg: " + conf_file + " has " +
                     counted(parse.errors.size(), "error", "errors") + "; nothing written\n");
        return kExitBadConfiguration;
    }
    const std::vector<FileImage> images = encode_config_set(parse.set);
    const Replacement replacement = replace_files(env.fs, images);
    // Printed before the outcome is looked at, so messages from a successful replacement are shown
    // too.
    for (const std::string& message : replacement.messages)
        errors.write("vorelincfg: " + message + "\n");
    if (!replacement.replaced) {
        errors.write(replacement.old_files_intact
                         ? "vorelincfg: nothing written; the old files are kept\n"
                         : "vorelincfg: the files could not all be put back; see above\n");
        return kExitNotWritten;
    }
    env.console.write("Wrote " + file_names(images) + " from " + conf_file + " (" +
                      summary(parse.set) + ")\n");
    return kExitDone;
}
